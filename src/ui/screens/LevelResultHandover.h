#pragma once

#include "ui/UIController.h"

namespace tw
{

// How the level complete and level failed screens come up and go back to play. The HUD screen
// hands over to them (it fades itself out, then shows the result screen) and fades the panel out
// again when play resumes. A UI whose HUD screen object has no screen behaviour cannot do either,
// so for such a UI these stand in: a result screen then shows itself as the HUD would, and a
// restart or continue uncovers the level again.
class LevelResultHandover
{
public:
    // The HUD's own fade before the result screen.
    static constexpr float HUD_FADE_DURATION = 1.0f;

    // The UI controller of the running game; null before the UI exists.
    static UIController* UI();
    // True when the UI's HUD screen has its behaviour, which does the hand-over itself.
    static bool HUDHandsOver();
    // Without a HUD that hands over: shows `screen` HUD_FADE_DURATION seconds of real time from now.
    static void ShowInsteadOfHUD(UIController::ScreenType screen);
    // Without a HUD that hands over: the HUD's object becomes the current screen and the fade
    // panel fades out, so the level is seen again.
    static void ReturnToPlay();
    // A menu popup from a result screen: `root` (the screen's content) slides aside to
    // `rootDefaultX` and back. Without a UI or a root it logs one line, naming `screen`, and shows
    // nothing.
    static void ShowPopup(const GameObject& screen, Popups::Type popupType, RectTransform* root,
                          float rootDefaultX);
};

} // namespace tw
