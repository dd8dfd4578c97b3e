#pragma once

#include "elements/ChargeableRef.h"
#include "elements/InteractiveElement.h"
#include "platform/core/Event.h"

namespace tw
{

class Level;

// A portal that reverses the gravity of every ball entering its trigger while it is on
// (Ball::ToggleGravity) and plays "GravityPortal"; a second pass restores it. It is on while its
// control is held and its optional charger is not empty; while held the charger is used, and once
// the charger runs dry the portal drops its activated state. The state is computed in Update; level
// resets refill the charger.
class GravityTogglePortal : public InteractiveElement
{
public:
    bool IsOn() const { return m_on; }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<GravityTogglePortal>& d);

private:
    void HandleOnLevelReset(Level& level);

    ChargeableRef m_charger;
    bool m_userPressed = false;
    bool m_on = false;
    ScopedConnection m_levelResetConnection;
};

} // namespace tw
