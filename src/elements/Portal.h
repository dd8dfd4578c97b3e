#pragma once

#include "elements/ChargeableRef.h"
#include "elements/InteractiveElement.h"
#include "elements/PortalActiveMeshes.h"
#include "platform/core/Event.h"

#include <optional>

namespace tw
{

class Ball;
class Level;
class PortalEntry;
class PortalExit;

// A portal pair: while its control is held (and its optional charger is not empty) every ball that
// enters m_entry's trigger comes out of m_exit (PortalExit::EmitBall) and "Portal" plays; otherwise
// balls pass the entry untouched. The entry's and exit's "active" meshes grow out while it is on.
//
// Per frame (Update): on = held and not (charger set and empty); while held the charger is used,
// empty or not, so it does not refill until the control is released; once on is false the portal
// also drops its activated state (and activated look), even though the control may still be held.
// The state is computed in Update, so a press takes effect for balls from the next frame's
// physics steps on. Level resets refill the charger.
//
// Awake subscribes to the entry and to Level::OnLevelReset and builds the active meshes;
// OnDestroy unsubscribes. The colour goes to the entry's and exit's own renderers, and each of
// them gets a clickable child.
class Portal : public InteractiveElement
{
public:
    bool IsOn() const { return m_on; }
    bool UserPressed() const { return m_userPressed; }
    const PortalActiveMeshes* ActiveMeshes() const { return m_activeMeshes ? &*m_activeMeshes : nullptr; }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnElementTypeChanged() override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;
    void CreateClickableChild() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<Portal>& d);

private:
    void HandleBallEntered(Ball& ball, PortalEntry& entry);
    void HandleOnLevelReset(Level& level);

    Ref<PortalEntry> m_entry;
    Ref<PortalExit> m_exit;
    Ref<GameObject> m_entryMesh;
    Ref<GameObject> m_exitMesh;
    ChargeableRef m_charger;
    std::optional<PortalActiveMeshes> m_activeMeshes;
    bool m_userPressed = false;
    bool m_on = false;
    ScopedConnection m_levelResetConnection;
    ScopedConnection m_ballEnteredConnection;
};

} // namespace tw
