/*
 * Brings up result screens, popups or the HUD through the UI controller, which is looked up afresh
 * on each call instead of being stored. ShowInsteadOfHUD and ReturnToPlay both ask HUDHandsOver
 * first and do nothing when the HUD's screen is found, so a hand-over is not carried out twice.
 */
#include "ui/screens/LevelResultHandover.h"

#include "game/GameController.h"
#include "game/Timer.h"
#include "platform/core/Log.h"

namespace tw
{

UIController* LevelResultHandover::UI()
{
    GameController* controller = GameController::Instance();
    return controller ? controller->GetUIController() : nullptr;
}

bool LevelResultHandover::HUDHandsOver()
{
    const UIController* ui = UI();
    return ui && ui->FindScreen(UIController::ScreenType::HUD) != nullptr;
}

void LevelResultHandover::ShowInsteadOfHUD(UIController::ScreenType screen)
{
    if (UI() == nullptr || HUDHandsOver())
    {
        return;
    }
    // The callback captures only the screen type and asks for the controller again when the delay
    // ends, because the UI that exists now may be gone by then; in that case nothing is shown.
    Timer::DelayedCall(HUD_FADE_DURATION,
                       [screen]
                       {
                           if (UIController* ui = UI())
                           {
                               ui->ShowScreen(screen);
                           }
                       });
}

void LevelResultHandover::ReturnToPlay()
{
    UIController* ui = UI();
    if (ui == nullptr || HUDHandsOver())
    {
        return;
    }
    ui->ShowScreen(UIController::ScreenType::HUD);
    ui->FadeUpUI(nullptr, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
}

void LevelResultHandover::ShowPopup(const GameObject& screen, Popups::Type popupType, RectTransform* root,
                                    float rootDefaultX)
{
    UIController* ui = UI();
    if (ui == nullptr || root == nullptr)
    {
        Log::Error(Concat(screen.Name(), ": no UI controller or popup root; the popup ",
                          Popups::TypeName(popupType), " is not shown"));
        return;
    }
    ui->ShowPopup(popupType, *root, rootDefaultX, nullptr);
}

} // namespace tw
