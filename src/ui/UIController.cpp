/*
 * Switches between full-screen screens, fades them and slides their content aside for popups.
 * Awake fills two parallel arrays, screen objects and their GameScreen components, both indexed by
 * ScreenType, and the later lookups and loops depend on that shared index. The fade methods all
 * end in FadeAlphaOf, which owns the single fade tween, so a new fade replaces the running one
 * whether it targets the panel or a screen's canvas group. Popup slides have a tween of their own
 * and can run beside a fade. The "AndThenShow" methods pass ShowScreen as the fade's completion
 * callback.
 */
#include "ui/UIController.h"

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AchievementsView.h"
#include "services/BroadcastController.h"
#include "services/BroadcastPanel.h"
#include "services/IBroadcastPanel.h"
#include "ui/AccessibilitySettings.h"
#include "ui/GameScreen.h"
#include "util/SceneObjectExtension.h"

#include <utility>

namespace tw
{

namespace
{
// Indexed by the numeric value of ScreenType, so the order must match the enum exactly; these
// strings also form the object names that Awake searches for.
constexpr const char* SCREEN_NAMES[] = {"CompanySplash", "HUD",        "LevelComplete", "LevelFailed",
                                        "LevelSelect",   "LevelIntro", "Pause",         "SectionSelect",
                                        "ARSetup",       "Event"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(SCREEN_NAMES) == static_cast<size_t>(UIController::NUM_SCREENS));

// Tweens a float through a getter and setter on unscaled time.
template <typename Getter, typename Setter>
Tween RealTimeTween(Getter getter, Setter setter, float end, float duration)
{
    return TweenService::Instance()
        .To(std::move(getter), std::move(setter), end, duration)
        .SetUpdate(UpdateType::Real);
}
} // namespace

const char* UIController::ScreenTypeName(ScreenType type)
{
    // The unsigned cast turns a negative value into a huge one, so a single comparison rejects
    // both ends of the range.
    const auto i = static_cast<size_t>(type);
    return i < std::size(SCREEN_NAMES) ? SCREEN_NAMES[i] : "NumScreens";
}

std::string UIController::ScreenObjectName(ScreenType type)
{
    return std::string(ScreenTypeName(type)) + "Screen";
}

UIController::ScreenType UIController::ScreenTypeFromName(std::string_view name)
{
    for (int i = 0; i < NUM_SCREENS; ++i)
    {
        // The match is exact and takes the bare type name: "HUD" gives HUD, while the object name
        // "HUDScreen" falls through to NumScreens.
        if (name == SCREEN_NAMES[i])
        {
            return static_cast<ScreenType>(i);
        }
    }
    return ScreenType::NumScreens;
}

void UIController::Describe(TypeDescriptor<UIController>& d)
{
    // Only these three references come from authored data; the fade panel, broadcast panel,
    // achievements view and screens are looked up by name in Awake.
    d.Field("m_popups", &UIController::m_popups);
    d.Field("m_canvasScaler", &UIController::m_canvasScaler);
    d.Field("m_eventFocusPanel", &UIController::m_eventFocusPanel);
}

void UIController::Awake()
{
    GameObject& root = GetGameObject();
    if (GameObject* fade = SceneObjectExtension::FindChild(root, "FadePanel", true))
    {
        m_fadePanel = fade->GetComponent<Image>();
    }
    if (Image* panel = m_fadePanel.Get())
    {
        // The UI starts fully covered and stays so until a fade up or HideFadePanel clears the
        // panel.
        panel->SetAlpha(1.0f);
    }
    else
    {
        Log::Error(Concat("UIController: ", root.Name(),
                          " has no FadePanel with an Image; screen changes run without the fade"));
    }

    // The broadcast panel is optional content: where the template has one, the recording and
    // broadcasting controls talk to it.
    if (GameObject* broadcast = SceneObjectExtension::FindChild(root, "BroadcastPanel", true))
    {
        // The panel is recognised by its interface, not by a concrete class, and the first match
        // wins. It is stored as a plain Component, which is why BroadcastPanel() has to cast it
        // back.
        for (const auto& component : broadcast->Components())
        {
            if (dynamic_cast<IBroadcastPanel*>(component.get()))
            {
                m_broadcastPanel = component.get();
                break;
            }
        }
    }
    // The tw:: is needed because, inside this class, BroadcastPanel alone names the member
    // function. Only this concrete class gets Init here; another implementation of the interface
    // is stored without it.
    if (auto* panel = dynamic_cast<tw::BroadcastPanel*>(m_broadcastPanel.Get()))
    {
        panel->Init();
    }
    if (GameObject* view = SceneObjectExtension::FindChild(root, "AchievementsView", true))
    {
        m_achievementsView = view->GetComponent<AchievementsView>();
    }
    if (AchievementsView* view = m_achievementsView.Get())
    {
        view->Init();
    }

    if (GameObject* focus = m_eventFocusPanel.Get())
    {
        focus->SetActive(true);
    }

    bool disabledScreens = false;
    for (int i = 0; i < NUM_SCREENS; ++i)
    {
        const auto type = static_cast<ScreenType>(i);
        GameObject* screen = SceneObjectExtension::FindChild(root, ScreenObjectName(type), true);
        if (!screen)
        {
            continue;
        }
        // Read before the SetActive call below, which would otherwise hide that the template had
        // this screen switched off.
        disabledScreens = disabledScreens || !screen->ActiveSelf();
        screen->SetActive(true);
        // Both entries share the index. A screen the template lacks leaves both empty, and the
        // loops over the arrays skip it.
        m_screenObjects[static_cast<size_t>(i)] = screen;
        m_screens[static_cast<size_t>(i)] = screen->GetComponent<GameScreen>();
    }

    root.GetWorld().DontDestroyOnLoad(root);
    // Reported once after the loop, however many screens were found disabled.
    if (disabledScreens)
    {
        Log::Error("UIController: the UI template has disabled screens; this will cause transition errors");
    }
}

void UIController::Start()
{
    if (Popups* popups = m_popups.Get())
    {
        popups->Initialise();
    }
}

void UIController::OnDestroy()
{
    // The fade's completion lambda holds a raw `this`, so the tween must not outlive the
    // controller. Killing the popup tween likewise keeps a pending onPopupHidden from running
    // after the UI is gone.
    KillFade();
    m_popupRootTween.Kill();
}

void UIController::ShowScreen(ScreenType screenType)
{
    // Checked before storing, so CurrentScreen never returns a value outside the enum: 12 is
    // stored as NumScreens, and the loop below then matches no index and only deactivates.
    m_currentScreen = static_cast<int>(screenType) >= 0 && static_cast<int>(screenType) < NUM_SCREENS
                          ? screenType
                          : ScreenType::NumScreens;
    for (int i = 0; i < NUM_SCREENS; ++i)
    {
        GameObject* screen = m_screenObjects[static_cast<size_t>(i)].Get();
        if (!screen)
        {
            continue;
        }
        // The requested screen is switched off as well, so it goes through a full off and on even
        // when already current. Show runs inside the loop: for LevelSelect (index 4), screens 0 to
        // 3 are already off by then, while 5 to 9 are switched off afterwards.
        screen->SetActive(false);
        if (i == static_cast<int>(screenType))
        {
            screen->SetActive(true);
            if (GameScreen* gameScreen = m_screens[static_cast<size_t>(i)].Get())
            {
                gameScreen->Show();
            }
        }
    }
}

GameScreen* UIController::FindScreen(ScreenType screenType) const
{
    // As in ScreenTypeName, the unsigned cast makes one comparison cover negative values too.
    const auto i = static_cast<size_t>(screenType);
    return i < m_screens.size() ? m_screens[i].Get() : nullptr;
}

GameObject* UIController::FindScreenObject(ScreenType screenType) const
{
    const auto i = static_cast<size_t>(screenType);
    return i < m_screenObjects.size() ? m_screenObjects[i].Get() : nullptr;
}

void UIController::StoreAreaToScrollTo(LevelAreaData* area)
{
    // Without a GameScreen on the level select object the area is dropped silently.
    if (GameScreen* levelSelect = FindScreen(ScreenType::LevelSelect))
    {
        levelSelect->SetAreaToScrollTo(area);
    }
}

void UIController::ShowLevelSelectScreen(LevelAreaData* areaToScrollTo)
{
    // Handed over first, so that the area is already in place when ShowScreen calls the screen's
    // Show.
    StoreAreaToScrollTo(areaToScrollTo);
    ShowScreen(ScreenType::LevelSelect);
}

void UIController::KillFade()
{
    m_fadeTweener.Kill();
    m_fadeTweener = {};
}

template <typename T>
void UIController::FadeAlphaOf(const Ref<T>& graphic, float target, Callback onFadeComplete, float duration)
{
    // Done before the null check, so that even a fade without a target cancels the old one and its
    // callback cannot arrive later.
    KillFade();
    if (!graphic)
    {
        if (onFadeComplete)
        {
            onFadeComplete();
        }
        return;
    }
    // The lambdas hold the Ref and look the graphic up on each step instead of keeping a raw
    // pointer. If the Ref has become empty, the step is skipped but the tween still runs to its
    // end, so the callback is not lost.
    m_fadeTweener = RealTimeTween(
                        [graphic]
                        {
                            const T* g = graphic.Get();
                            return g ? g->Alpha() : 0.0f;
                        },
                        [graphic](float alpha)
                        {
                            if (T* g = graphic.Get())
                            {
                                g->SetAlpha(alpha);
                            }
                        },
                        target, duration)
                        .OnComplete(
                            [this, onFadeComplete = std::move(onFadeComplete)]
                            {
                                // Cleared before the callback, because the callback may start
                                // another fade. Clearing afterwards would wipe the handle of that
                                // new fade, and KillFade could no longer stop it.
                                m_fadeTweener = {};
                                if (onFadeComplete)
                                {
                                    onFadeComplete();
                                }
                            });
}

void UIController::Fade(float target, Callback onFadeComplete, float duration)
{
    FadeAlphaOf(m_fadePanel, target, std::move(onFadeComplete), duration);
}

CanvasGroup* UIController::CurrentScreenGroup() const
{
    for (int i = 0; i < NUM_SCREENS; ++i)
    {
        const GameObject* screen = m_screenObjects[static_cast<size_t>(i)].Get();
        const GameScreen* gameScreen = m_screens[static_cast<size_t>(i)].Get();
        // A screen object without a GameScreen counts as enabled. Before the first ShowScreen all
        // the screens found have been activated by Awake, so the one lowest in the enum is picked.
        if (screen && screen->ActiveInHierarchy() && (!gameScreen || gameScreen->Enabled()))
        {
            // The search ends at this screen even if it has no CanvasGroup; the null result then
            // makes the fade complete at once.
            return screen->GetComponent<CanvasGroup>();
        }
    }
    return nullptr;
}

void UIController::FadeWithoutPanel(float target, Callback onFadeComplete, float duration)
{
    // The group is chosen when the fade starts and stays the target even if another screen is
    // shown meanwhile.
    FadeAlphaOf(Ref<CanvasGroup>(CurrentScreenGroup()), target, std::move(onFadeComplete), duration);
}

void UIController::FadeDownUI(Callback onFadeComplete, float duration)
{
    Fade(1.0f, std::move(onFadeComplete), duration);
}

void UIController::FadeUpUI(Callback onFadeComplete, float duration)
{
    Fade(0.0f, std::move(onFadeComplete), duration);
}

void UIController::FadeDownUIWithoutPanel(Callback onFadeComplete, float duration)
{
    // The targets are the reverse of the panel's: here the alpha belongs to the content itself, so
    // 0 hides the UI, whereas the panel hides it at 1.
    FadeWithoutPanel(0.0f, std::move(onFadeComplete), duration);
}

void UIController::FadeUpUIWithoutPanel(Callback onFadeComplete, float duration)
{
    FadeWithoutPanel(1.0f, std::move(onFadeComplete), duration);
}

void UIController::FadeDownUIAndThenShowScreen(ScreenType screenType, float duration)
{
    // The screen changes only if the fade completes; another fade started before then cancels the
    // change. The panel is left opaque over the new screen until something fades it up.
    FadeDownUI([this, screenType] { ShowScreen(screenType); }, duration);
}

void UIController::FadeDownUIWithoutPanelAndThenShowScreen(ScreenType screenType, float duration)
{
    // The fade leaves the old screen's group at alpha 0, and nothing here raises it again.
    FadeDownUIWithoutPanel([this, screenType] { ShowScreen(screenType); }, duration);
}

void UIController::FadeDownUIAndThenShowLevelSelectScreen(LevelAreaData* areaToScrollTo, float duration)
{
    // Stored right away, not after the fade, so the completion lambda need not carry the pointer.
    StoreAreaToScrollTo(areaToScrollTo);
    FadeDownUI([this] { ShowScreen(ScreenType::LevelSelect); }, duration);
}

void UIController::ShowPopup(Popups::Type popupType, RectTransform& existingScreenRoot,
                             float existingScreenRootDefaultX, Callback onPopupHidden)
{
    Popups* popups = m_popups.Get();
    if (!popups || !popups->FindPopup(popupType))
    {
        // Sliding the screen away would leave it off screen with nothing to bring it back.
        Log::Error(Concat("UIController: the UI template has no popup ", Popups::TypeName(popupType)));
        return;
    }
    // With a width of 1920 and a default x of 0 the root slides to -1920. Without a scaler the
    // width is 0 and the target is simply the default x.
    const float width = m_canvasScaler ? m_canvasScaler->RectWidth() : 0.0f;
    const Ref<RectTransform> root(&existingScreenRoot);
    // With reduced motion the screen stays where it is, under the popup's scrim.
    if (!AccessibilitySettings::ReduceMotion())
    {
        SlidePopupRoot(root, existingScreenRootDefaultX - width, nullptr);
    }
    // The callback holds Refs, since the popup may close long after this call. With reduced motion
    // the root never left, yet the slide back still runs, because its completion is what calls
    // onPopupHidden.
    popups->Show(popupType, POPUP_SLIDE_DURATION,
                 [self = Ref<UIController>(this), root, existingScreenRootDefaultX,
                  onPopupHidden = std::move(onPopupHidden)]
                 {
                     if (UIController* ui = self.Get())
                     {
                         ui->SlidePopupRoot(root, existingScreenRootDefaultX, onPopupHidden);
                     }
                 });
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
}

void UIController::SlidePopupRoot(const Ref<RectTransform>& root, float x, Callback onArrived)
{
    // A killed slide does not call its onArrived. The new slide starts from wherever the root is
    // now, so closing a popup early reverses the motion without a jump.
    m_popupRootTween.Kill();
    m_popupRootTween = RealTimeTween(
                           [root]
                           {
                               const RectTransform* r = root.Get();
                               return r ? r->AnchoredPosition().x : 0.0f;
                           },
                           [root](float value)
                           {
                               if (RectTransform* r = root.Get())
                               {
                                   // The current y is read again on each step, so a vertical move
                                   // made during the slide is kept.
                                   r->SetAnchoredPosition({value, r->AnchoredPosition().y});
                               }
                           },
                           x, AccessibilitySettings::MotionDuration(POPUP_SLIDE_DURATION))
                           .OnComplete(
                               [onArrived = std::move(onArrived)]
                               {
                                   if (onArrived)
                                   {
                                       onArrived();
                                   }
                               });
}

bool UIController::FadePanelIsVisible() const
{
    // Any alpha above 0 counts, so this is true throughout a fade up until it reaches 0; a missing
    // panel counts as invisible.
    return FadePanelAlpha() > 0.0f;
}

float UIController::FadePanelAlpha() const
{
    const Image* panel = m_fadePanel.Get();
    return panel ? panel->Alpha() : 0.0f;
}

void UIController::HideFadePanel()
{
    if (Image* panel = m_fadePanel.Get())
    {
        panel->SetAlpha(0.0f);
    }
}

CanvasScaler* UIController::GetCanvasScaler() const
{
    return m_canvasScaler.Get();
}

bool UIController::PopupsShowing() const
{
    const Popups* popups = m_popups.Get();
    return popups && popups->Showing();
}

IBroadcastPanel* UIController::BroadcastPanel() const
{
    return dynamic_cast<IBroadcastPanel*>(m_broadcastPanel.Get());
}

void UIController::ConnectBroadcastPanel(BroadcastController& broadcast) const
{
    if (Component* panel = m_broadcastPanel.Get())
    {
        broadcast.SetPanel(panel);
    }
}

AchievementsView* UIController::GetAchievementsView() const
{
    return m_achievementsView.Get();
}

} // namespace tw
