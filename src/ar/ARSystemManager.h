#pragma once

#include "platform/ar/ARTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// The run's one AR system manager and the static events through which the rest of the game
// follows AR mode. Level cameras switch their cameras off while AR is on; the end-of-level
// sequence leaves the time scale alone.
//
// This build carries the manager's public surface: the three static events, the AR state and the
// helper flag. There is no session framework on the desktop, so AREnabled stays false unless a
// session layer reports a session through SetAREnabled (simulated session layers in tests do).
class ARSystemManager : public Component
{
public:
    // Raised with true when a session starts and with false when it finishes.
    static Event<void(bool)> OnAREnabledChanged;
    // Raised for every session-state change the framework reports, with the new state.
    static Event<void(ARSessionState)> OnARSessionStateChanged;
    // Raised whenever DisplayARHelpers is set, also with an unchanged value.
    static Event<void(bool)> OnDisplayARHelpersChanged;

    // The manager of the running game: the last one awoken that still exists; null when none.
    static ARSystemManager* Current();

    static void RaiseOnAREnabledChanged(bool arEnabled) { OnAREnabledChanged.Raise(arEnabled); }
    static void RaiseOnARSessionStageChanged(ARSessionState newState)
    {
        OnARSessionStateChanged.Raise(newState);
    }

    // True while a session runs.
    bool AREnabled() const { return m_arEnabled; }
    // What the session layer reports: stores the state and, when it changed, raises
    // OnAREnabledChanged with it.
    void SetAREnabled(bool enabled);

    bool DisplayARHelpers() const { return m_displayARHelpers; }
    void SetDisplayARHelpers(bool display);

    // Marks its object to survive scene loads.
    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<ARSystemManager>&) {}

private:
    static Ref<ARSystemManager> s_current;

    bool m_displayARHelpers = false;
    bool m_arEnabled = false;
};

} // namespace tw
