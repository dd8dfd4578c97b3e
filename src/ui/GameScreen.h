#pragma once

#include "platform/core/Component.h"

namespace tw
{

class LevelAreaData;

// Base of every full-screen screen: a behaviour on the screen's object below the UI root (see
// UIController). The controller activates the object and calls Show each time the screen becomes
// the current one, also when it already was.
//
// The back action (Escape, a controller's B/Back, the phone's back gesture): every screen joins
// it on its first frame with one line, and takes its one step out in HandleBackPressed:
//
//     void HUDScreen::Start() { BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed();
//     }); }
//
// BackButtonChain (ui/BackButtonChain.h) calls it only while this screen is on show, no popup or
// event panel is open and no screen change is fading, so the handler need not check any of that.
class GameScreen : public Component
{
public:
    virtual void Show() = 0;
    // The area the level select scrolls to once it is shown (UIController::ShowLevelSelectScreen
    // hands it over before Show); every other screen ignores it.
    virtual void SetAreaToScrollTo(LevelAreaData*) {}
};

} // namespace tw
