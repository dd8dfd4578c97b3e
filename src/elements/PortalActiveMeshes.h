#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace tw
{

// The "active" meshes of a portal's entry and exit, grown out of the portal faces while the portal
// is on and sunk back while it is off. Owned by the portal; Update runs in its per-frame update.
// At 0 (fully out) a mesh has scale 0 and sits OUT_DISTANCE below its authored height; at 1 (fully
// in) it has its authored height and x scale (applied uniformly). A full move takes CHANGE_TIME
// seconds; a move that reverses half-way goes back from where it is.
class PortalActiveMeshes
{
public:
    enum class STATE
    {
        ON = 0,
        OFF = 1,
        TURNING_ON = 2,
        TURNING_OFF = 3,
        NUM_STATES = 4,
    };

    static constexpr float CHANGE_TIME = 0.2f;
    static constexpr float OUT_DISTANCE = -0.15f;

    // Both meshes are required; a missing one is left out (the caller logs it). Starts OFF with
    // both meshes hidden.
    PortalActiveMeshes(GameObject* inMesh, GameObject* outMesh);

    // Advances by `time` seconds towards on or off. A change of state and the first move happen in
    // the same call.
    void Update(float time, bool on);

    STATE State() const { return m_state; }
    float AmountIn() const { return m_amountIn; }

private:
    bool MoveIn(float amount);
    bool MoveOut(float amount);
    void Refresh();
    void RefreshDistance();
    void RefreshScale();
    static void SetDistance(GameObject& obj, float distance);
    static void SetScale(GameObject& obj, float scale);

    Ref<GameObject> m_in;
    Ref<GameObject> m_out;
    float m_inDefaultDistance = 0.0f;
    float m_outDefaultDistance = 0.0f;
    float m_inDefaultScale = 1.0f;
    float m_outDefaultScale = 1.0f;
    STATE m_state = STATE::OFF;
    float m_amountIn = 0.0f;
};

} // namespace tw
