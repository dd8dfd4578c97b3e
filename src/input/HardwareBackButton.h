#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <deque>
#include <functional>

namespace tw
{

// Turns the back action into an ordered chain of listeners. The back action is present in a frame
// when the current game controller's Back or Action2 button is held (so it fires in every frame of
// the hold), or when Escape or the system back key went down in that frame (once per press).
// When present, the listeners run in registration order until one returns true.
//
// Listeners are registered once by long-lived screens and never removed. Screens and overlays
// register through BackButtonChain (ui/BackButtonChain.h), which runs a screen's listener only
// while that screen is the one on show. The first registration
// creates the polling component on a persistent object named "HardwareBackButtonDummy"; its
// Update does the polling, once per frame. Main thread only.
class HardwareBackButton : public Component
{
public:
    static constexpr const char* OBJECT_NAME = "HardwareBackButtonDummy";

    // True when the listener handled the back action and later listeners must not see it.
    using Pressed = std::function<bool()>;

    static void RegisterListener(Pressed onPressed);
    static bool Enabled() { return s_enabled; }
    static void SetEnabled(bool enabled) { s_enabled = enabled; }
    static int ListenerCount() { return static_cast<int>(Listeners().size()); }
    // Whether the back action is present in this frame (see above).
    static bool BackActionPresent();
    // Forgets every listener and the polling component's object, and enables again (tests, or a
    // fresh world).
    static void Reset();

    void Update() override;

private:
    static void Init();
    // A deque keeps listeners in place when one registers another during the chain.
    static std::deque<Pressed>& Listeners();

    static bool s_enabled;
    static Ref<HardwareBackButton> s_instance;
};

} // namespace tw
