#pragma once

// Puts back the process-wide state that game tests share: the game controller's instance and its
// quitting flag, the screen's overrides, every running tween, the AR platform (back to the
// unsupported one) and the rotors' sequence of first-swoop angles. Hold one as the first member of a
// fixture: it resets that state before the test and again after it (after the fixture's world and
// systems are gone), so no test sees what another left behind. Header-only: only test executables
// that link the game include it.

#include "elements/Rotor.h"
#include "game/GameController.h"
#include "platform/ar/ARPlatform.h"
#include "platform/device/Screen.h"
#include "platform/tween/TweenService.h"

namespace tw::test
{

class GameStateGuard
{
public:
    GameStateGuard() { Reset(); }
    ~GameStateGuard() { Reset(); }
    GameStateGuard(const GameStateGuard&) = delete;
    GameStateGuard& operator=(const GameStateGuard&) = delete;

private:
    static void Reset()
    {
        TweenService::Instance().KillAll();
        GameController::ResetStatics();
        Rotor::ResetStatics();
        Screen::Reset();
        ARPlatform::Install(nullptr);
    }
};

} // namespace tw::test
