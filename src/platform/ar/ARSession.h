#pragma once

#include "platform/ar/ARPlatform.h"
#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// The AR session in a scene: while this component is enabled the platform's session runs (it
// tracks the device and detects planes); disabling it stops the session. The state and the
// availability check are the platform's, so they read the same from every session component.
class ARSession : public Component
{
public:
    static ARSessionState State() { return ARPlatform::Current().State(); }
    static EventSink<void(ARSessionState)> StateChanged()
    {
        return ARPlatform::Current().SessionStateChanged();
    }
    // Starts the platform's availability check; AvailabilityCheckRunning reads true until a
    // later frame ends it.
    static void CheckAvailability() { ARPlatform::Current().CheckAvailability(); }
    static bool AvailabilityCheckRunning() { return ARPlatform::Current().AvailabilityCheckRunning(); }

    // Forgets planes and tracking; a running session starts scanning again.
    void Reset() { ARPlatform::Current().ResetSession(); }

    void OnEnable() override { ARPlatform::Current().SetSessionRunning(true); }
    void OnDisable() override { ARPlatform::Current().SetSessionRunning(false); }

    static void Describe(TypeDescriptor<ARSession>&) {}
};

} // namespace tw
