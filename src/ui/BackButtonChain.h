#pragma once

#include <functional>

namespace tw
{

class Component;

// How screens and overlays join the back action (Escape, a game controller's B/Back, the phone's
// back gesture: HardwareBackButton). Every screen registers once, on its first frame, with one
// line:
//
//     void LevelIntroScreen::Start()
//     {
//         BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed(); });
//     }
//
// and its HandleBackPressed takes the one step out (fade to the screen before it, pause, quit)
// and returns true. The chain makes sure the step belongs to the screen on show: the handler runs
// only while the screen's object is active in the hierarchy, no overlay (a popup, the event focus
// panel) is showing, and no screen change (a UI fade) is under way. A press during a screen change
// is swallowed, so a held controller button, which repeats every frame, walks out one step rather
// than through every screen to the quit. The registration holds the component by a handle: once
// it is destroyed the listener lets presses through.
//
// Overlays register with RegisterOverlay: while `showing` says so they take the press before any
// screen and `onBack` closes them (it returns whether it handled the press).
//
// Main thread only; listeners are never removed (HardwareBackButton).
class BackButtonChain
{
public:
    using Handler = std::function<bool()>;

    static void RegisterScreen(Component& screen, Handler onBack);
    static void RegisterOverlay(Component& overlay, std::function<bool()> showing, Handler onBack);

    // An overlay is showing now.
    static bool OverlayShowing();
    // Forgets the overlays (with HardwareBackButton::Reset, for a fresh world).
    static void Reset();
};

} // namespace tw
