#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/GameScreen.h"
#include "ui/PopupSpawner.h"

#include <memory>
#include <vector>

namespace tw
{

class Button;
class CanvasGroup;
class Image;
class LevelFailedScreenTransition;
class RectTransform;

// The clock ran out: the level waits, with game time stopped, for the player's choice. Continue
// spends one of the player's continues and resumes the same attempt with extra time (with none
// left the button is shown disabled and does nothing); restart, the level select and the section
// buttons each end the attempt (the game controller's CancelContinue) right after starting their
// own fade. Everything here runs on unscaled time.
//
// Editor fields: the button column (menu and section buttons), the restart and continue buttons'
// rectangles (each with its Button), the continues counter (its first text child shows the
// number), the popup root, the texts' group, the background and the column's entries top to
// bottom; m_menuButton is the column's level select button.
class LevelFailedScreen : public GameScreen, public PopupSpawner
{
public:
    static constexpr float TRANSITION_TIME = 1.5f;

    static void Describe(TypeDescriptor<LevelFailedScreen>& d);

    LevelFailedScreen();
    ~LevelFailedScreen() override;
    void Awake() override;
    void Start() override;

    void Show() override;
    void GotoPopup(Popups::Type popupType) override;

    void Continue();
    void RestartLevel();
    void GotoMainMenu();
    void CancelContinue();
    void RefreshContinueText();
    // The back action while this screen is on show (BackButtonChain): as the level select button.
    bool HandleBackPressed();

    bool TransitioningOut() const { return m_transitioningOut; }

private:
    // Once, on the first frame or the first Show, whichever comes first.
    void Initialise();
    void ConnectButton(Button* button, void (LevelFailedScreen::*action)());
    Button* ContinueButton() const;

    Ref<RectTransform> m_additionalButtonsRoot;
    Ref<RectTransform> m_restartButton;
    Ref<RectTransform> m_continueButton;
    Ref<RectTransform> m_continueText;
    Ref<RectTransform> m_popupRoot;
    Ref<CanvasGroup> m_textRoot;
    Ref<Image> m_backgroundImage;
    std::vector<Ref<RectTransform>> m_buttonTransforms;
    Ref<Button> m_menuButton;

    std::unique_ptr<LevelFailedScreenTransition> m_transition;
    float m_popupRootDefaultX = 0.0f;
    bool m_transitioningOut = false;
    bool m_initialised = false;
    float m_firstButtonPositionY = 0.0f;
    float m_buttonSeparationY = 0.0f;
    std::vector<ScopedConnection> m_connections;
};

} // namespace tw
