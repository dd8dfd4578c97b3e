/*
 * Keeps the settings popup's controls and the stored settings in step, in both directions. Awake
 * wires each control to a handler, and Initialise and Show fill the controls from the stores
 * without raising change events. A change by the player runs the other way: the handler writes the
 * setting, applies it and refreshes the label or row it affects. Volumes go through SettingsStore
 * and the audio mixer, while the other rows delegate to DeviceQuality, SystemShell,
 * AccessibilitySettings and DebugOptions. Controls missing from the scene are skipped, so a
 * partial layout still works.
 */
#include "ui/screens/SettingsPopup.h"

#include "debug/DebugOptions.h"
#include "device/DeviceQuality.h"
#include "device/IOSPowerModeUtility.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/SystemShell.h"
#include "platform/i18n/Localization.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/AccessibilitySettings.h"
#include "ui/Popups.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tw
{

namespace
{
// Keys whose damaged value has been reported in this run.
std::set<std::string, std::less<>>& ReportedKeys()
{
    // The comparator std::less<> is transparent, which lets the set be searched with a
    // string_view.
    static std::set<std::string, std::less<>> s_reported;
    return s_reported;
}

void ReportOnce(std::string_view key, std::string_view what)
{
    // The second member of emplace's result is true only for a key not yet in the set. The key
    // alone counts, so a different complaint about the same key later in the run stays silent.
    if (ReportedKeys().emplace(key).second)
    {
        Log::Warning(Concat("settings: ", key, " ", what));
    }
}
} // namespace

void SettingsPopup::Describe(TypeDescriptor<SettingsPopup>& d)
{
    d.Field("m_musicSlider", &SettingsPopup::m_musicSlider);
    d.Field("m_sfxSlider", &SettingsPopup::m_sfxSlider);
    d.Field("m_lowPowerToggle", &SettingsPopup::m_lowPowerToggle);
    d.Field("m_systemPowerCheckMark", &SettingsPopup::m_systemPowerCheckMark);
    d.Field("m_fullscreenRow", &SettingsPopup::m_fullscreenRow);
    d.Field("m_fullscreenToggle", &SettingsPopup::m_fullscreenToggle);
    d.Field("m_uiScaleText", &SettingsPopup::m_uiScaleText);
    d.Field("m_uiScaleDown", &SettingsPopup::m_uiScaleDown);
    d.Field("m_uiScaleUp", &SettingsPopup::m_uiScaleUp);
    d.Field("m_reduceMotionToggle", &SettingsPopup::m_reduceMotionToggle);
    d.Field("m_highContrastToggle", &SettingsPopup::m_highContrastToggle);
    d.Field("m_languageText", &SettingsPopup::m_languageText);
    d.Field("m_languagePrevious", &SettingsPopup::m_languagePrevious);
    d.Field("m_languageNext", &SettingsPopup::m_languageNext);
    d.Field("m_closeButton", &SettingsPopup::m_closeButton);
    d.Field("m_musicValueText", &SettingsPopup::m_musicValueText);
    d.Field("m_sfxValueText", &SettingsPopup::m_sfxValueText);
    d.Field("m_panel", &SettingsPopup::m_panel);
    d.Field("m_rows", &SettingsPopup::m_rows);
    d.Field("m_rowSpacing", &SettingsPopup::m_rowSpacing);
    d.Field("m_panelChrome", &SettingsPopup::m_panelChrome);
}

void SettingsPopup::Awake()
{
    // Running index into m_connections, shared by the three helpers by reference. A missing
    // control takes no slot; with all of them present 11 are used (2 sliders, 4 toggles, 5
    // buttons), so a new control needs room in that array. The stored callbacks do not capture it,
    // as it ends with Awake.
    int i = 0;
    auto onSlider = [this, &i](const Ref<Slider>& slider, void (SettingsPopup::*handler)(float))
    {
        if (Slider* s = slider.Get())
        {
            m_connections[i++] =
                s->OnValueChanged().Subscribe([this, handler](float v) { (this->*handler)(v); });
        }
    };
    auto onToggle = [this, &i](const Ref<Toggle>& toggle, void (SettingsPopup::*handler)(bool))
    {
        if (Toggle* t = toggle.Get())
        {
            m_connections[i++] =
                t->OnValueChanged().Subscribe([this, handler](bool v) { (this->*handler)(v); });
        }
    };
    // The action receives the popup as its argument, so the lambdas passed in need no captures of
    // their own.
    auto onClick = [this, &i](const Ref<Button>& button, auto action)
    {
        if (Button* b = button.Get())
        {
            m_connections[i++] = b->OnClick().Subscribe([this, action] { action(*this); });
        }
    };
    onSlider(m_musicSlider, &SettingsPopup::OnMusicValueChanged);
    onSlider(m_sfxSlider, &SettingsPopup::OnSFXValueChanged);
    onToggle(m_lowPowerToggle, &SettingsPopup::OnLowPowerValueChanged);
    onToggle(m_fullscreenToggle, &SettingsPopup::OnFullscreenValueChanged);
    onToggle(m_reduceMotionToggle, &SettingsPopup::OnReduceMotionValueChanged);
    onToggle(m_highContrastToggle, &SettingsPopup::OnHighContrastValueChanged);
    onClick(m_uiScaleDown, [](SettingsPopup& p) { p.StepUIScale(-1); });
    onClick(m_uiScaleUp, [](SettingsPopup& p) { p.StepUIScale(1); });
    onClick(m_languagePrevious, [](SettingsPopup& p) { p.StepLanguage(-1); });
    onClick(m_languageNext, [](SettingsPopup& p) { p.StepLanguage(1); });
    onClick(m_closeButton,
            [](SettingsPopup& p)
            {
                // Closing goes through the enclosing Popups, and only while this popup is showing,
                // so a press at any other time does not hide whatever else that layer holds.
                if (Popups* popups = p.GetGameObject().GetComponentInParent<Popups>();
                    popups && p.IsShowing())
                {
                    popups->Hide();
                }
            });
    // The sliders work directly in the units of the stored volume, so their range must equal the
    // one StoredVolume and StoreVolume clamp to.
    for (const Ref<Slider>& slider : {m_musicSlider, m_sfxSlider})
    {
        if (Slider* s = slider.Get())
        {
            s->SetRange(MIN_VOLUME, MAX_VOLUME);
        }
    }
    // Read before LayoutRows moves anything: this is the top position from which the column is
    // always rebuilt.
    if (!m_rows.empty() && m_rows.front())
    {
        m_firstRowY = m_rows.front()->AnchoredPosition().y;
    }
}

// Closes the gaps that hidden rows leave and fits the panel's height to what remains. With a first
// y of -40, a spacing of 60 and the middle of three rows hidden, the others land at -40 and -100
// and the panel becomes m_panelChrome + 120 high.
void SettingsPopup::LayoutRows()
{
    float y = m_firstRowY;
    int shown = 0;
    for (const Ref<RectTransform>& row : m_rows)
    {
        RectTransform* rect = row.Get();
        // Asks for the row's own switch, not its state in the hierarchy, so the layout is also
        // right while the popup itself is inactive.
        if (!rect || !rect->GetGameObject().ActiveSelf())
        {
            continue;
        }
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        y -= m_rowSpacing;
        ++shown;
    }
    if (RectTransform* panel = m_panel.Get())
    {
        panel->SetSizeDelta({panel->SizeDelta().x, m_panelChrome + static_cast<float>(shown) * m_rowSpacing});
    }
}

// Shows the slider's place in its range as a percentage, not the stored value: a quarter of the
// way from MIN_VOLUME to MAX_VOLUME reads "25 %". The text is built in the caller's buffer, one
// for each label, so it outlives this call.
void SettingsPopup::RefreshVolumeLabel(const Slider* slider, Text* label, std::string& buffer)
{
    if (!slider || !label)
    {
        return;
    }
    const float t = (slider->Value() - MIN_VOLUME) / (MAX_VOLUME - MIN_VOLUME);
    buffer = Concat(static_cast<int>(std::lround(t * 100.0f)), " %");
    label->SetText(buffer);
}

void SettingsPopup::OnDestroy()
{
    // The power-mode event does not belong to this popup, so the subscription is ended explicitly.
    m_powerModeConnection.Disconnect();
}

void SettingsPopup::Initialise()
{
    Popup::Initialise();
    // Once: later reports of the system's low-power mode move the mark while the popup is open.
    m_powerModeConnection = IOSPowerModeUtility::OnPowerModeChanged().Subscribe(
        [self = Ref<SettingsPopup>(this)](bool lowPower)
        {
            // The callback holds a Ref instead of a bare this and checks it before use, so a
            // report that finds no popup is dropped.
            if (SettingsPopup* popup = self.Get())
            {
                popup->RefreshLowPowerMark(lowPower);
            }
        });
    RefreshUIFromSettings();
    // Set last: OnLowPowerValueChanged plays its sound only once this is true, so changes during
    // setup stay silent.
    m_initialised = true;
}

void SettingsPopup::Show()
{
    Popup::Show();
    // The same settings can change outside this popup, so they are read again at each opening.
    RefreshUIFromSettings();
}

// Gives a usable volume whatever the store holds. A missing key yields the default silently, a
// value that is no finite number yields the default with a warning, and one out of range yields
// the nearer end with a warning. The stored value itself is not corrected.
float SettingsPopup::StoredVolume(std::string_view key)
{
    const SettingsStore& store = SettingsStore::Current();
    if (!store.HasKey(key))
    {
        return DEFAULT_VOLUME;
    }
    // A value of another type reads as the default, NaN marks it.
    const float value = store.GetFloat(key, std::nanf(""));
    // Must precede the clamp: NaN fails every comparison and would pass through std::clamp
    // unchanged. Infinities also end up at the default here, not at an end of the range.
    if (!std::isfinite(value))
    {
        ReportOnce(key, "holds no volume; using the default");
        return DEFAULT_VOLUME;
    }
    const float clamped = std::clamp(value, MIN_VOLUME, MAX_VOLUME);
    // The exact comparison is sound because std::clamp returns an in-range value untouched.
    if (clamped != value)
    {
        ReportOnce(key, Concat("holds ", value, " dB, outside ", MIN_VOLUME, " to ", MAX_VOLUME, "; using ",
                               clamped));
    }
    return clamped;
}

void SettingsPopup::ApplyVolume(std::string_view parameter, float value)
{
    AudioSystem::Current().SetMixerParameter(parameter, value);
}

// Uses the WithoutNotify setters throughout, as ordinary ones would run the handlers and write
// back what was just read. The order matters at the end: the labels read the sliders, and
// LayoutRows needs to know whether the fullscreen row is active.
void SettingsPopup::RefreshUIFromSettings()
{
    for (const auto& [slider, key] :
         {std::pair{m_musicSlider, MUSIC_PARAMETER_NAME}, std::pair{m_sfxSlider, SFX_PARAMETER_NAME}})
    {
        const float volume = StoredVolume(key);
        if (Slider* s = slider.Get())
        {
            s->SetValueWithoutNotify(volume);
        }
        // Applied even when the slider is missing, so the mixer follows the stored volume
        // regardless of the layout. The same name serves as store key and mixer parameter.
        ApplyVolume(key, volume);
    }
    const DeviceQuality* quality = FindDeviceQuality();
    if (Toggle* toggle = m_lowPowerToggle.Get())
    {
        toggle->SetIsOnWithoutNotify(quality && quality->LowPowerMode());
    }
    // The mark shows the system's own low-power state, while the toggle above shows the game's
    // setting; the two can differ.
    RefreshLowPowerMark(quality && quality->SystemIsInLowPowerMode());

    if (GameObject* row = m_fullscreenRow.Get())
    {
        row->SetActive(SystemShell::CanSwitchFullscreen());
    }
    if (Toggle* toggle = m_fullscreenToggle.Get())
    {
        toggle->SetIsOnWithoutNotify(SystemShell::Fullscreen());
    }
    if (Toggle* toggle = m_reduceMotionToggle.Get())
    {
        toggle->SetIsOnWithoutNotify(AccessibilitySettings::ReduceMotion());
    }
    if (Toggle* toggle = m_highContrastToggle.Get())
    {
        toggle->SetIsOnWithoutNotify(AccessibilitySettings::HighContrast());
    }
    RefreshUIScaleRow();
    RefreshLanguageRow();
    RefreshVolumeLabel(m_musicSlider.Get(), m_musicValueText.Get(), m_musicLabel);
    RefreshVolumeLabel(m_sfxSlider.Get(), m_sfxValueText.Get(), m_sfxLabel);
    LayoutRows();
}

void SettingsPopup::RefreshLowPowerMark(bool systemLowPower)
{
    if (GameObject* mark = m_systemPowerCheckMark.Get())
    {
        mark->SetActive(systemLowPower);
    }
}

// Clamps once and uses that value for both the store and the mixer, so what is heard now matches
// what the next start reads. Each change is saved at once; a null slider changes nothing.
void SettingsPopup::StoreVolume(std::string_view key, const Slider* slider)
{
    if (!slider)
    {
        return;
    }
    const float value = std::clamp(slider->Value(), MIN_VOLUME, MAX_VOLUME);
    SettingsStore& store = SettingsStore::Current();
    store.SetFloat(key, value);
    store.Save();
    ApplyVolume(key, value);
}

// The event's argument is ignored and the slider read instead, so the stored volume and the label
// come from the same source.
void SettingsPopup::OnMusicValueChanged(float)
{
    StoreVolume(MUSIC_PARAMETER_NAME, m_musicSlider.Get());
    RefreshVolumeLabel(m_musicSlider.Get(), m_musicValueText.Get(), m_musicLabel);
}

void SettingsPopup::OnSFXValueChanged(float)
{
    StoreVolume(SFX_PARAMETER_NAME, m_sfxSlider.Get());
    RefreshVolumeLabel(m_sfxSlider.Get(), m_sfxValueText.Get(), m_sfxLabel);
}

void SettingsPopup::OnLowPowerValueChanged(bool)
{
    const Toggle* toggle = m_lowPowerToggle.Get();
    DeviceQuality* quality = FindDeviceQuality();
    if (!toggle || !quality)
    {
        Log::Warning("SettingsPopup: no device quality in this run; the low-power switch changes nothing");
        return;
    }
    quality->SetLowPowerMode(toggle->IsOn());
    // Saving comes after the mode is set, so that anything the change put into the store is
    // included.
    SettingsStore::Current().Save();
    if (m_initialised)
    {
        AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Toggle().Name(),
                                         1.0f);
    }
}

void SettingsPopup::OnFullscreenValueChanged(bool)
{
    if (const Toggle* toggle = m_fullscreenToggle.Get())
    {
        SystemShell::SetFullscreen(toggle->IsOn());
    }
}

void SettingsPopup::OnReduceMotionValueChanged(bool)
{
    if (const Toggle* toggle = m_reduceMotionToggle.Get())
    {
        AccessibilitySettings::SetReduceMotion(toggle->IsOn());
    }
}

void SettingsPopup::OnHighContrastValueChanged(bool)
{
    if (const Toggle* toggle = m_highContrastToggle.Get())
    {
        AccessibilitySettings::SetHighContrast(toggle->IsOn());
    }
}

// Moves one entry along UI_SCALES and stops at the ends. With four entries, stepping up from index
// 3 gives 4, which fails the range check, so the scale stays. Only the sign of direction counts.
void SettingsPopup::StepUIScale(int direction)
{
    const auto& scales = AccessibilitySettings::UI_SCALES;
    const int current = AccessibilitySettings::UIScalePercent();
    const auto at = std::find(scales.begin(), scales.end(), current);
    const int index = static_cast<int>(at - scales.begin()) + (direction > 0 ? 1 : -1);
    if (index >= 0 && index < static_cast<int>(scales.size()))
    {
        AccessibilitySettings::SetUIScalePercent(scales[static_cast<size_t>(index)]);
    }
    RefreshUIScaleRow();
}

void SettingsPopup::RefreshUIScaleRow()
{
    const int percent = AccessibilitySettings::UIScalePercent();
    if (Text* text = m_uiScaleText.Get())
    {
        m_scaleLabel = Concat(percent, " %");
        text->SetText(m_scaleLabel);
    }
    const auto& scales = AccessibilitySettings::UI_SCALES;
    if (Button* down = m_uiScaleDown.Get())
    {
        // Relies on UI_SCALES being in ascending order: at the first entry the down button goes
        // dead, at the last the up button.
        down->SetInteractable(percent > scales.front());
    }
    if (Button* up = m_uiScaleUp.Get())
    {
        up->SetInteractable(percent < scales.back());
    }
}

void SettingsPopup::StepLanguage(int direction)
{
    const std::vector<DebugOptions::LanguageChoice> languages = DebugOptions::Current().Languages();
    // With fewer than two languages there is nothing to step to, and an empty list would make the
    // remainder below divide by zero.
    if (languages.size() < 2)
    {
        return;
    }
    const DebugOptions::LanguageName current = DebugOptions::Current().Language();
    // A current language that is not in the list counts as the first entry.
    int index = 0;
    for (size_t i = 0; i < languages.size(); ++i)
    {
        if (languages[i].language == current)
        {
            index = static_cast<int>(i);
        }
    }
    const int count = static_cast<int>(languages.size());
    // Wraps both ways. The remainder of a negative number is negative in C++, hence the added
    // count: with 3 languages, stepping back from 0 gives -1, then 2; stepping on from 2 gives 3,
    // then 0.
    const int next = ((index + (direction > 0 ? 1 : -1)) % count + count) % count;
    // The developer options change the language, store the choice and tell every text.
    DebugOptions::Current().SetLanguage(languages[static_cast<size_t>(next)].language);
    RefreshLanguageRow();
}

void SettingsPopup::RefreshLanguageRow()
{
    const std::vector<DebugOptions::LanguageChoice> languages = DebugOptions::Current().Languages();
    const DebugOptions::LanguageName current = DebugOptions::Current().Language();
    if (Text* text = m_languageText.Get())
    {
        // The fallback text, kept when no listed choice matches the current language; otherwise
        // the loop replaces it with the display name.
        m_languageLabel = Localization::Instance().CurrentLanguage();
        for (const DebugOptions::LanguageChoice& choice : languages)
        {
            if (choice.language == current)
            {
                m_languageLabel = choice.displayName;
            }
        }
        text->SetText(m_languageLabel);
    }
    for (const Ref<Button>& button : {m_languagePrevious, m_languageNext})
    {
        if (Button* b = button.Get())
        {
            // The same condition under which StepLanguage acts, so the arrows are live only when a
            // press can change something.
            b->SetInteractable(languages.size() > 1);
        }
    }
}

// Looked up afresh at each use and not cached. Null means either no game controller or no
// DeviceQuality beside it, and callers must handle both.
DeviceQuality* SettingsPopup::FindDeviceQuality() const
{
    GameController* controller = GameController::Instance();
    return controller ? controller->GetGameObject().GetComponent<DeviceQuality>() : nullptr;
}

} // namespace tw
