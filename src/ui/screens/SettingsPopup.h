#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/Popup.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class Button;
class DeviceQuality;
class GameObject;
class RectTransform;
class Slider;
class Text;
class Toggle;

// The player's settings, opened from the menus and from pause. Every control acts at once and
// is stored at once (the settings store is saved after each change):
// - music and sound-effect volumes: the mixer parameters "MusicVolume" and "SFXVolume" (decibels,
//   MIN_VOLUME to MAX_VOLUME), stored under the same keys;
// - low power: DeviceQuality's switch (stored by it as "LOW_POWER"), with a mark while the
//   system reports its own low-power mode;
// - fullscreen or a window (stored as "FULLSCREEN"; the row hides where no window can switch);
// - the accessibility switches of AccessibilitySettings: UI scale, reduce motion, high contrast;
// - the language: DebugOptions' loaded languages, each by its name in itself, changed (and stored)
//   through DebugOptions::SetLanguage, as the developer panel does.
//
// Initialise (once, when the UI starts) reads the settings into the controls and the mixer, so the
// stored volumes are heard before the popup ever opens; Show reads them again. A stored value
// that is damaged (not a number, out of range) is used clamped or as its default, with one log
// line, and never keeps the menus from working.
class SettingsPopup : public Popup
{
public:
    static constexpr const char* MUSIC_PARAMETER_NAME = "MusicVolume";
    static constexpr const char* SFX_PARAMETER_NAME = "SFXVolume";
    static constexpr float MIN_VOLUME = -80.0f;
    static constexpr float DEFAULT_VOLUME = 0.0f;
    static constexpr float MAX_VOLUME = 0.0f;
    static constexpr const char* FULLSCREEN_KEY = "FULLSCREEN";

    static void Describe(TypeDescriptor<SettingsPopup>& d);

    void Awake() override;
    void OnDestroy() override;
    void Initialise() override;
    void Show() override;

    void RefreshUIFromSettings();
    // Slider and toggle callbacks: each reads its control, not the argument.
    void OnMusicValueChanged(float value);
    void OnSFXValueChanged(float value);
    void OnLowPowerValueChanged(bool value);
    void OnFullscreenValueChanged(bool value);
    void OnReduceMotionValueChanged(bool value);
    void OnHighContrastValueChanged(bool value);
    // One step through the offered UI scales or languages (+1 next, -1 previous; wraps around for
    // languages, stops at the ends for the scale).
    void StepUIScale(int direction);
    void StepLanguage(int direction);

    // The volume stored under `key`, clamped to MIN_VOLUME..MAX_VOLUME; a damaged value gives
    // DEFAULT_VOLUME. Logs once per key and run when it had to correct something.
    static float StoredVolume(std::string_view key);
    bool Initialised() const { return m_initialised; }

private:
    void ApplyVolume(std::string_view parameter, float value);
    void StoreVolume(std::string_view key, const Slider* slider);
    // Stacks the rows that are active from the first row's place down, m_rowSpacing apart, and
    // sizes the panel to them.
    void LayoutRows();
    void RefreshVolumeLabel(const Slider* slider, Text* label, std::string& buffer);
    void RefreshUIScaleRow();
    void RefreshLanguageRow();
    void RefreshLowPowerMark(bool systemLowPower);
    DeviceQuality* FindDeviceQuality() const;

    Ref<Slider> m_musicSlider;
    Ref<Slider> m_sfxSlider;
    Ref<Toggle> m_lowPowerToggle;
    Ref<GameObject> m_systemPowerCheckMark;
    Ref<GameObject> m_fullscreenRow;
    Ref<Toggle> m_fullscreenToggle;
    Ref<Text> m_uiScaleText;
    Ref<Button> m_uiScaleDown;
    Ref<Button> m_uiScaleUp;
    Ref<Toggle> m_reduceMotionToggle;
    Ref<Toggle> m_highContrastToggle;
    Ref<Text> m_languageText;
    Ref<Button> m_languagePrevious;
    Ref<Button> m_languageNext;
    Ref<Button> m_closeButton;
    Ref<Text> m_musicValueText;
    Ref<Text> m_sfxValueText;
    Ref<RectTransform> m_panel;
    std::vector<Ref<RectTransform>> m_rows;
    float m_rowSpacing = 62.0f;
    float m_panelChrome = 200.0f; // the panel's height besides its rows
    float m_firstRowY = 0.0f;

    ScopedConnection m_connections[12];
    ScopedConnection m_powerModeConnection;
    std::string m_scaleLabel;
    std::string m_musicLabel;
    std::string m_sfxLabel;
    std::string m_languageLabel;
    bool m_initialised = false;
};

} // namespace tw
