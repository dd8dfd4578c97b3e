#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Ball;

// A ball placed in the level scene rather than emitted. At creation it records the ball's world
// pose; every level reset shows the ball there again, at rest, with this object's material and
// gravity, so a ball caught by a goal in the last attempt comes back. It falls from the first
// physics step of the new play.
class ResetABall : public Component
{
public:
    // The ordinary force the reset applies to wake the body again.
    static constexpr Vector3 WAKE_FORCE{0.0f, -0.001f, 0.0f};

    const Vector3& ResetPosition() const { return m_resetPosition; }
    const Quaternion& ResetRotation() const { return m_resetRotation; }

    void Awake() override;

    static void Describe(TypeDescriptor<ResetABall>& d)
    {
        d.Field("m_overrideMaterial", &ResetABall::m_overrideMaterial);
        d.Field("m_gravityMultiplier", &ResetABall::m_gravityMultiplier);
    }

private:
    void HandleLevelReset();

    AssetRef<Material> m_overrideMaterial;
    float m_gravityMultiplier = 1.0f;
    Vector3 m_resetPosition = Vector3::Zero();
    Quaternion m_resetRotation = Quaternion::Identity();
    // Held as a component: the body's own Id() is its physics id.
    Ref<Component> m_rigidBody;
    Ref<Ball> m_ball;
    ScopedConnection m_levelResetConnection;
};

} // namespace tw
