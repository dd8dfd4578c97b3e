#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/Popups.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tw
{

template <typename T> class TypeDescriptor;
class AchievementsView;
class BroadcastController;
class CanvasGroup;
class CanvasScaler;
class GameScreen;
class IBroadcastPanel;
class Image;
class LevelAreaData;
class RectTransform;

// The UI root's behaviour: the full-screen screens (one per ScreenType, an object named after it
// with "Screen" appended, directly or deeper below the root), the black fade panel that covers the
// whole UI during scene changes, and the popup layer. Once the first screen has been shown exactly
// one screen is active. Fades and the slides of screen content run on unscaled time, so the UI
// moves while the game is paused.
//
// At creation (Awake) it finds "FadePanel" and makes it opaque, finds "BroadcastPanel" and
// "AchievementsView" and initialises both (hidden), switches the event focus panel on and
// activates every screen object, remembering the first GameScreen on
// each (a screen object without one keeps an empty entry: ShowScreen still switches its object,
// but has nothing to call Show on). The root survives scene loads. On its first frame it
// initialises the popup layer. Main thread only.
class UIController : public Component
{
public:
    enum class ScreenType
    {
        CompanySplash,
        HUD,
        LevelComplete,
        LevelFailed,
        LevelSelect,
        LevelIntro,
        Pause,
        SectionSelect,
        ARSetup,
        Event,
        NumScreens
    };

    static constexpr float DEFAULT_SCREEN_TRANSITION_DURATION = 1.0f;
    static constexpr float DEFAULT_SCREEN_TRANSITION_DURATION_HALF = 0.5f;
    static constexpr float POPUP_SLIDE_DURATION = 0.5f;
    static constexpr int NUM_SCREENS = static_cast<int>(ScreenType::NumScreens);

    using Callback = std::function<void()>;

    // "CompanySplash", "HUD", ...; "NumScreens" for the count and anything outside.
    static const char* ScreenTypeName(ScreenType type);
    // The screen object's name: the type's name followed by "Screen".
    static std::string ScreenObjectName(ScreenType type);
    // NumScreens for a name that is no screen type.
    static ScreenType ScreenTypeFromName(std::string_view name);

    // Deactivates every screen object and activates the one of `screenType` again at once, calling
    // its Show (also when it was already current). A value outside the screens leaves all inactive.
    void ShowScreen(ScreenType screenType);
    // The screen for a value from 0 to 9; null for any other value and for a screen object that has
    // no GameScreen.
    GameScreen* FindScreen(ScreenType screenType) const;
    GameObject* FindScreenObject(ScreenType screenType) const;
    // The type last passed to ShowScreen; NumScreens before the first or after one outside the range.
    ScreenType CurrentScreen() const { return m_currentScreen; }

    // Hands the level select the area to scroll to, then shows it.
    void ShowLevelSelectScreen(LevelAreaData* areaToScrollTo);

    // The fade panel to opaque (Down) or transparent (Up) over `duration` seconds of real time. A
    // running fade (with or without the panel) is killed where it stands, without its callback, so
    // the new one starts from the current alpha.
    void FadeDownUI(Callback onFadeComplete, float duration);
    void FadeUpUI(Callback onFadeComplete, float duration);
    // The same on the canvas group of the current screen (the first active, enabled screen in
    // ScreenType order); completes at once, with its callback, when there is none.
    void FadeDownUIWithoutPanel(Callback onFadeComplete, float duration);
    void FadeUpUIWithoutPanel(Callback onFadeComplete, float duration);
    void FadeDownUIAndThenShowScreen(ScreenType screenType, float duration);
    void FadeDownUIWithoutPanelAndThenShowScreen(ScreenType screenType, float duration);
    void FadeDownUIAndThenShowLevelSelectScreen(LevelAreaData* areaToScrollTo, float duration);

    // Slides `existingScreenRoot` a screen's width to the left while the popup slides in; when the
    // popup starts to close the root slides back to `existingScreenRootDefaultX`, and
    // `onPopupHidden` runs once it is there. With reduced motion (AccessibilitySettings) the root
    // stays and the popup fades in over it.
    void ShowPopup(Popups::Type popupType, RectTransform& existingScreenRoot,
                   float existingScreenRootDefaultX, Callback onPopupHidden);

    bool FadePanelIsVisible() const;
    // Alpha 0 at once; a running fade goes on.
    void HideFadePanel();
    float FadePanelAlpha() const;
    bool FadeRunning() const { return m_fadeTweener.IsActive(); }
    bool PopupsShowing() const;
    Popups* GetPopups() const { return m_popups.Get(); }
    CanvasScaler* GetCanvasScaler() const;
    // The broadcast panel of the UI template; null when the template has none.
    IBroadcastPanel* BroadcastPanel() const;
    // Hands the broadcast panel to `broadcast` (the game controller does so once it has made the
    // UI), so countdowns, the resume offer and errors show in it. Without a panel nothing changes.
    void ConnectBroadcastPanel(BroadcastController& broadcast) const;

    // The achievements view of the UI template ("AchievementsView"), or null. The screens'
    // achievements buttons show while it exists and open it with
    // GameServicesController::ShowAchievements (which signs the player in first when needed).
    AchievementsView* GetAchievementsView() const;
    bool HasAchievementsView() const { return GetAchievementsView() != nullptr; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<UIController>& d);

private:
    void Fade(float target, Callback onFadeComplete, float duration);
    void FadeWithoutPanel(float target, Callback onFadeComplete, float duration);
    // Both fades: kills the running one, then tweens the alpha of `graphic` (an Image or a
    // CanvasGroup) on unscaled time; with no target the callback runs at once.
    template <typename T>
    void FadeAlphaOf(const Ref<T>& graphic, float target, Callback onFadeComplete, float duration);
    void StoreAreaToScrollTo(LevelAreaData* area);
    // The screen content's slide beside a popup, on unscaled time; kills the previous one.
    void SlidePopupRoot(const Ref<RectTransform>& root, float x, Callback onArrived);
    CanvasGroup* CurrentScreenGroup() const;
    void KillFade();

    Ref<Popups> m_popups;              // the popup layer (authored)
    Ref<CanvasScaler> m_canvasScaler;  // its rectangle's width is one screen in UI units (authored)
    Ref<GameObject> m_eventFocusPanel; // the event focus panel's object (authored)
    std::array<Ref<GameScreen>, NUM_SCREENS> m_screens;
    std::array<Ref<GameObject>, NUM_SCREENS> m_screenObjects;
    Ref<Image> m_fadePanel;
    Ref<Component> m_broadcastPanel;
    Ref<AchievementsView> m_achievementsView;
    Tween m_fadeTweener;
    Tween m_popupRootTween;
    ScreenType m_currentScreen = ScreenType::NumScreens;
};

} // namespace tw
