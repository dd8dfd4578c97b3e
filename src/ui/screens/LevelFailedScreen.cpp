/*
 * Offers the choices after a failed attempt: resume with a continue, restart, or leave for the
 * level select. Awake wires the buttons and the fail event, Initialise builds the rest once, and
 * Show replays the entrance and refreshes the counter and the button column. A choice sets
 * m_transitioningOut, which blocks the others until the next Show clears it. Resuming and
 * restarting wait for the fade's callback, or run directly when there is no UI to fade. The
 * connections are scoped, so handlers that capture the screen end with it.
 */
#include "ui/screens/LevelFailedScreen.h"

#include "data/ContinueController.h"
#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "level/Level.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BackButtonChain.h"
#include "ui/UIController.h"
#include "ui/screens/LevelFailedScreenTransition.h"
#include "ui/screens/LevelResultHandover.h"
#include "ui/screens/MenuButtonsLayout.h"
#include "ui/screens/SectionButton.h"

#include <string>

namespace tw
{

namespace
{
void PlayPressed()
{
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
}

// Looked up on each use and not stored, since there may be no game controller. Callers take null
// as no continues.
ContinueController* Continues()
{
    GameController* controller = GameController::Instance();
    return controller ? controller->GetContinueController() : nullptr;
}

const LevelData* PlayedLevel()
{
    GameController* controller = GameController::Instance();
    const Level* level = controller ? controller->CurrentLevel() : nullptr;
    return level ? level->Data() : nullptr;
}
} // namespace

LevelFailedScreen::LevelFailedScreen() = default;
LevelFailedScreen::~LevelFailedScreen() = default;

void LevelFailedScreen::Describe(TypeDescriptor<LevelFailedScreen>& d)
{
    d.Field("m_additionalButtonsRoot", &LevelFailedScreen::m_additionalButtonsRoot);
    d.Field("m_restartButton", &LevelFailedScreen::m_restartButton);
    d.Field("m_continueButton", &LevelFailedScreen::m_continueButton);
    d.Field("m_continueText", &LevelFailedScreen::m_continueText);
    d.Field("m_popupRoot", &LevelFailedScreen::m_popupRoot);
    d.Field("m_textRoot", &LevelFailedScreen::m_textRoot);
    d.Field("m_backgroundImage", &LevelFailedScreen::m_backgroundImage);
    d.Field("m_buttonTransforms", &LevelFailedScreen::m_buttonTransforms);
    d.Field("m_menuButton", &LevelFailedScreen::m_menuButton);
}

void LevelFailedScreen::Awake()
{
    // Reads the column's spacing from its first two entries, for Show to lay the column out with.
    // Entries at y -40 and -130 give a first position of -40 and a separation of -90. With fewer
    // than two entries both stay 0.
    if (m_buttonTransforms.size() >= 2 && m_buttonTransforms[0] && m_buttonTransforms[1])
    {
        m_firstButtonPositionY = m_buttonTransforms[0]->AnchoredPosition().y;
        m_buttonSeparationY = m_buttonTransforms[1]->AnchoredPosition().y - m_firstButtonPositionY;
    }
    ConnectButton(ContinueButton(), &LevelFailedScreen::Continue);
    // The field holds a rectangle, so its Button is fetched from the same object. ConnectButton
    // ignores a null result.
    ConnectButton(m_restartButton ? m_restartButton->GetGameObject().GetComponent<Button>() : nullptr,
                  &LevelFailedScreen::RestartLevel);
    ConnectButton(m_menuButton.Get(), &LevelFailedScreen::GotoMainMenu);
    // The screen first shows after a failure; the level's fail event is what brings it up when
    // no HUD hands over.
    m_connections.emplace_back(Level::OnLevelFail.Subscribe(
        [](Level&) { LevelResultHandover::ShowInsteadOfHUD(UIController::ScreenType::LevelFailed); }));
}

void LevelFailedScreen::ConnectButton(Button* button, void (LevelFailedScreen::*action)())
{
    if (button != nullptr)
    {
        m_connections.emplace_back(button->OnClick().Subscribe([this, action] { (this->*action)(); }));
    }
}

Button* LevelFailedScreen::ContinueButton() const
{
    return m_continueButton ? m_continueButton->GetGameObject().GetComponent<Button>() : nullptr;
}

void LevelFailedScreen::Start()
{
    Initialise();
}

void LevelFailedScreen::Initialise()
{
    // Start and Show may come in either order. A second run would register the back action again
    // and make every subscription twice, so one change would be handled twice.
    if (m_initialised)
    {
        return;
    }
    m_initialised = true;
    m_transition = std::make_unique<LevelFailedScreenTransition>(
        m_additionalButtonsRoot.Get(), m_restartButton.Get(), m_textRoot.Get(), m_backgroundImage.Get(),
        m_continueButton.Get(), m_continueText.Get());
    BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed(); });
    for (SectionButton* section : GetGameObject().GetComponentsInChildren<SectionButton>(true))
    {
        // A section button leads away by itself; this screen only has to end the waiting attempt.
        m_connections.emplace_back(section->OnSwitchSection().Subscribe([this] { CancelContinue(); }));
    }
    if (ContinueController* continues = Continues())
    {
        m_connections.emplace_back(
            continues->NumContinuesChanged.Subscribe([this] { RefreshContinueText(); }));
    }
    if (const RectTransform* root = m_popupRoot.Get())
    {
        // Kept as the root's default position, which GotoPopup passes on with each popup.
        m_popupRootDefaultX = root->AnchoredPosition().x;
    }
}

void LevelFailedScreen::Show()
{
    // Must come first, as m_transition is used below without a null check and Show may run before
    // Start.
    Initialise();
    if (CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>())
    {
        group->SetAlpha(1.0f);
    }
    // Returns the elements to their starting state, so a repeated failure plays the entrance from
    // the beginning.
    m_transition->Reset();
    m_transition->MoveIn(TRANSITION_TIME, 0.0f);
    RefreshContinueText();
    // Without this, the choice made after one failure would leave all three blocked after the
    // next.
    m_transitioningOut = false;
    MenuButtonsLayout::RefreshButtonPositions(m_buttonTransforms, m_firstButtonPositionY, m_buttonSeparationY,
                                              static_cast<int>(GameData::SectionFromLevel(PlayedLevel())));
}

void LevelFailedScreen::Continue()
{
    ContinueController* continues = Continues();
    // The count is tested here too, and not only through the disabled button, because the method
    // can be called without a click.
    if (m_transitioningOut || continues == nullptr || continues->NumContinues() <= 0)
    {
        return;
    }
    m_transitioningOut = true;
    // Captures nothing and looks the controller up when it runs, which may be a whole fade later.
    // The return to play happens even without a controller.
    const auto resume = []
    {
        if (GameController* controller = GameController::Instance())
        {
            controller->ContinueLevel();
        }
        LevelResultHandover::ReturnToPlay();
    };
    if (UIController* ui = LevelResultHandover::UI())
    {
        ui->FadeDownUI(resume, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
    else
    {
        resume();
    }
    // Spent as soon as the fade has been asked for, not when the level resumes. The flag set above
    // lets one call through per showing, so a double press costs one continue.
    continues->UseContinue();
    PlayPressed();
}

void LevelFailedScreen::RestartLevel()
{
    if (m_transitioningOut)
    {
        return;
    }
    m_transitioningOut = true;
    PlayPressed();
    // Two steps are chained: StartRecordingThen receives the fade as what follows it, and the fade
    // receives the restart. The level is therefore restarted only once the fade hands over.
    const auto fadeAndRestart = []
    {
        const auto restart = []
        {
            if (GameController* controller = GameController::Instance())
            {
                controller->RestartLevel();
            }
            LevelResultHandover::ReturnToPlay();
        };
        if (UIController* ui = LevelResultHandover::UI())
        {
            ui->FadeDownUI(restart, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
        }
        else
        {
            restart();
        }
    };
    if (GameController* controller = GameController::Instance())
    {
        controller->StartRecordingThen(fadeAndRestart);
    }
    // Doesn't wait for the fade. Continue has no such call, because it keeps the attempt going.
    CancelContinue();
}

void LevelFailedScreen::GotoMainMenu()
{
    if (m_transitioningOut)
    {
        return;
    }
    m_transitioningOut = true;
    // The level and the area are worked out before CancelContinue below ends the attempt they
    // belong to.
    const LevelData* played = PlayedLevel();
    GameController* controller = GameController::Instance();
    GameData* data = controller ? controller->GetGameData() : nullptr;
    // Only a failed gold boss level names an area, the one after its own. For other levels, or
    // without game data, null is passed.
    LevelAreaData* area =
        data && played && played->IsGoldBossLevel() ? data->NextArea(played->Area()) : nullptr;
    if (UIController* ui = LevelResultHandover::UI())
    {
        ui->FadeDownUIAndThenShowLevelSelectScreen(area, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
    PlayPressed();
    CancelContinue();
}

void LevelFailedScreen::CancelContinue()
{
    if (GameController* controller = GameController::Instance())
    {
        controller->CancelContinue();
    }
}

void LevelFailedScreen::RefreshContinueText()
{
    const ContinueController* continues = Continues();
    // No controller counts as 0, so the counter shows "0" and the button is disabled, in line with
    // the test in Continue.
    const int count = continues ? continues->NumContinues() : 0;
    if (Text* text =
            m_continueText ? m_continueText->GetGameObject().GetComponentInChildren<Text>(true) : nullptr)
    {
        text->SetText(std::to_string(count));
    }
    // With none left the button stays on show, greyed, so the choice reads as unavailable.
    if (Button* button = ContinueButton())
    {
        button->SetInteractable(count > 0);
    }
}

void LevelFailedScreen::GotoPopup(Popups::Type popupType)
{
    LevelResultHandover::ShowPopup(GetGameObject(), popupType, m_popupRoot.Get(), m_popupRootDefaultX);
}

bool LevelFailedScreen::HandleBackPressed()
{
    // The answer is true even when GotoMainMenu returns early because a choice is already under
    // way, so the press counts as handled then too.
    GotoMainMenu();
    return true;
}

} // namespace tw
