#pragma once

#include "platform/ar/ARTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>

namespace tw
{

class ARComponents;
class ARSession;
class ARSetupData;

// The run's one AR system manager, on a persistent object named "ARSystemManager" that the game
// controller makes in its last boot phase. It checks AR availability at boot, starts and finishes
// AR sessions, and owns the static events through which the rest of the game follows AR mode
// (level cameras switch their cameras off while AR is on; the end-of-level sequence leaves the
// time scale alone; the floor, light estimation and the HUD's arrows follow it).
//
// AR mode is on exactly while the ARComponents object exists and is active: it is made at the
// first session start and reused by every later one.
class ARSystemManager : public Component
{
public:
    // Scene units per real metre at every session start. The game's levels are about 12 units
    // across (the setup data's marker volume): at 20 a level stands some 60 cm wide on the floor,
    // a model the player walks round, where a scale fitted to levels six times as large left it a
    // few centimetres across.
    static constexpr float DEFAULT_ORIGIN_SCALE = 20.0f;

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

    // The boot's availability check, as a step-wise routine: stores the data, follows the
    // framework's state changes, adds the (disabled) session component and logs the state before
    // and after one availability check ("ARSystemManager - Checking availability: " and
    // "ARSystemManager - Availability: " with the state's name). When the framework is already
    // past its first three states it does not wait. Initialized() reads true once it has ended.
    Routine Initialize(std::shared_ptr<ARSetupData> data);
    bool Initialized() const { return m_initialized; }

    // Switches the session on and resets it, makes (or reactivates) the AR components, applies
    // DEFAULT_ORIGIN_SCALE and turn 0 and raises OnAREnabledChanged(true). A framework that cannot run a
    // session (unsupported, or no components template) is logged and nothing changes: returns
    // false.
    bool StartARSession();
    // Deactivates the components, switches the session off and raises OnAREnabledChanged(false).
    // Does nothing (logged) before the first session start.
    void FinishARSession();

    // True while the components exist and are active and enabled.
    bool AREnabled() const;
    ARComponents* Components() const;
    ARSetupData* SetupData() const { return m_setupData.get(); }
    ARSession* Session() const;
    float OriginScale() const { return m_originScale; }

    bool DisplayARHelpers() const { return m_displayARHelpers; }
    void SetDisplayARHelpers(bool display);

    // Marks its object to survive scene loads.
    void Awake() override;
    // Drives the AR framework's frame (the run's manager only); while AR is on, a camera
    // permission the player took back ends AR mode (logged).
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<ARSystemManager>&) {}

private:
    static Ref<ARSystemManager> s_current;

    Ref<ARSession> m_session;
    Ref<ARComponents> m_ARcomponents;
    std::shared_ptr<ARSetupData> m_setupData;
    bool m_displayARHelpers = false;
    float m_originScale = DEFAULT_ORIGIN_SCALE;
    bool m_initialized = false;
    ScopedConnection m_stateConnection;
};

} // namespace tw
