#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

namespace tw
{

class PhysicsWorld;
class Rigidbody;
template <typename T> class TypeDescriptor;

// Base of the joint components. A joint ties the Rigidbody on its own object (which must have
// one) to m_connectedBody, or to the world when that is none. m_anchor and m_axis are in the
// object's local frame (the anchor scaled with the object). The joint exists while the component
// is enabled and its object active; it is made from the poses the two bodies have at that moment,
// which count as the joint's rest (angle 0, offset 0). Changing a setting re-makes it from the
// current poses. When either body is destroyed the joint goes with it and is not re-made against
// the world. Content fields: m_connectedBody ({"ref": id} of a Rigidbody), m_anchor, m_axis.
class Joint : public Component
{
public:
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 Anchor() const { return m_anchor; }
    void SetAnchor(const Vector3& anchor);
    Vector3 Axis() const { return m_axis; }
    void SetAxis(const Vector3& axis);

    // None while the joint is not in the world.
    JointId Id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<Joint>& d);

protected:
    // Creates the joint in `physics` for `body`; `anchor` is m_anchor with the object's scale.
    virtual JointId Create(PhysicsWorld& physics, BodyId body, BodyId connected, const Vector3& anchor) = 0;
    // Re-makes the joint after a setting changed (nothing while it is not in the world).
    void Rebuild();
    PhysicsWorld* Physics() const;

private:
    void Build();
    void Remove();

    Ref<Rigidbody> m_connectedBody;
    Vector3 m_anchor;
    Vector3 m_axis = Vector3::Right();
    JointId m_id;
    PhysicsWorld* m_physics = nullptr;
};

} // namespace tw
