#pragma once

#include "platform/core/Component.h"

namespace tw
{

class LevelAreaData;

// Base of every full-screen screen: a behaviour on the screen's object below the UI root (see
// UIController). The controller activates the object and calls Show each time the screen becomes
// the current one, also when it already was.
class GameScreen : public Component
{
public:
    virtual void Show() = 0;
    // The area the level select scrolls to once it is shown (UIController::ShowLevelSelectScreen
    // hands it over before Show); every other screen ignores it.
    virtual void SetAreaToScrollTo(LevelAreaData*) {}
};

} // namespace tw
