#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/GameScreen.h"
#include "ui/PopupSpawner.h"
#include "ui/screens/LevelIntroScreenTransition.h"
#include "ui/screens/VideoPanelFit.h"

#include <functional>
#include <memory>

namespace tw
{

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;

// Between choosing a level and playing it: the level's name (and, in English, its nickname) slide
// in, then the level's scene loads behind the full-screen load image, which fades out to reveal
// it while the start button, the AR toggle and the video buttons come in. Start hands over to the
// level (its camera tweens to the game view and the countdown brings up the HUD) while the intro's
// elements slide away; back fades to the level select. Start and back are single-shot until the
// next Show. The game controller's CurrentLevelData is set before the screen is shown.
class LevelIntroScreen : public GameScreen, public PopupSpawner
{
public:
    using Callback = std::function<void()>;

    static constexpr float LEVEL_LOAD_FADE_TRANSITION_TIME = 2.0f;
    static constexpr float START_TRANSITION_TIME = 0.5f;
    static constexpr float ENGLISH_NAME_FONT_SIZE = 100.0f;
    static constexpr float OTHER_NAME_FONT_SIZE = 70.0f;
    // Shown when the level's scene data has no nickname.
    static constexpr const char* NICKNAME_PLACEHOLDER = "nickname";
    // Shown in the nickname's place when the chosen scene holds no level yet.
    static constexpr const char* LEVEL_NOT_READY_TERM = "LEVEL_NOT_READY";

    static void Describe(TypeDescriptor<LevelIntroScreen>& d);

    void Show() override;
    void StartLevel();
    void BackToLevelSelect();
    bool HandleBackPressed();
    // The AR toggle's ways in and out of the AR flow.
    void GoToARSetupScreen(Callback onCompleted);
    void RefreshForDisableAR(Callback onClose, Callback onCompleted);
    void EnableARModeToggle();
    void RefreshLevelName();
    void RefreshLevelNameFontSize();
    void GotoPopup(Popups::Type popupType) override;

    Image* LevelCircleImage() const;
    RectTransform* PopupTransitionRoot() const;
    float PopupRootX() const { return m_popupRootX; }
    bool TransitioningOut() const { return m_transitioningOut; }
    LevelIntroScreenTransition* Transition() const { return m_transition.get(); }
    VideoPanelFit* VideoPanelLayout() const { return m_videoPanelFit.get(); }

    void Start() override;
    // Keeps the video panel clear of start and the AR toggle when the window changes size.
    void Update() override;
    void OnDestroy() override;

private:
    void SetARToggleInteractable(bool on);
    void LoadAndRevealLevel();
    void OfferStartOnlyWithALevel();
    void HandOverToLevel();

    Ref<Text> m_levelNameText;
    Ref<Text> m_levelNickNameText;
    Ref<Button> m_startLevelButton;
    Ref<Image> m_levelLoadFadeImage;
    Ref<Image> m_levelCircleImage;
    Ref<RectTransform> m_lineTransform;
    Ref<RectTransform> m_textBox;
    Ref<Image> m_background;
    Ref<GameObject> m_backImage;
    Ref<RectTransform> m_videoButtons;
    Ref<Toggle> m_ARMode;
    Ref<RectTransform> m_popupTransitionRoot;
    Ref<Button> m_backButton;    // hidden once start is pressed
    Ref<Text> m_levelNumberText; // the level's number in its area, in the circle
    std::unique_ptr<LevelIntroScreenTransition> m_transition;
    std::unique_ptr<VideoPanelFit> m_videoPanelFit;
    bool m_transitioningOut = false;
    float m_popupRootX = 0.0f;
    bool m_started = false;
    ScopedConnection m_startClick;
    ScopedConnection m_backClick;
    ScopedConnection m_levelNameConnection;
    ScopedConnection m_languageConnection;
};

} // namespace tw
