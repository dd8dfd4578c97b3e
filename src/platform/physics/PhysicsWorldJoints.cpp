// Joints of the Bullet backend: hinges and configurable joints, in the world while both their
// bodies are.

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tw
{

// Puts the constraint into the Bullet world once each end is ready, and otherwise leaves it out
// without an error. A joint that stays out is tried again when RefreshJoints runs for one of its
// bodies.
void PhysicsWorld::Impl::AddJointToWorld(JointRecord& j)
{
    if (j.inWorld)
    {
        return;
    }
    const BodyRecord* a = bodies.Get(j.body);
    const BodyRecord* c = bodies.Get(j.connected);
    // An empty connected id means the world, which needs no second body. A connected id that is
    // set but no longer resolves keeps the joint out.
    if (a == nullptr || !a->inWorld || (!j.connected.IsNone() && (c == nullptr || !c->inWorld)))
    {
        return;
    }
    // The true argument turns off collisions between the two linked bodies, which may overlap at
    // the anchor.
    world.addConstraint(j.constraint.get(), true);
    j.inWorld = true;
}

void PhysicsWorld::Impl::RemoveJointFromWorld(JointRecord& j)
{
    if (j.inWorld)
    {
        world.removeConstraint(j.constraint.get());
        j.inWorld = false;
    }
}

// Brings the joints of one body in line with whether their bodies are in the world. Taking each
// joint out first matters because AddJointToWorld returns at once while inWorld is set; a joint
// with an absent end then simply stays out.
void PhysicsWorld::Impl::RefreshJoints(const BodyRecord& b)
{
    for (uint32_t ji : b.joints)
    {
        JointRecord& j = joints.At(ji);
        RemoveJointFromWorld(j);
        AddJointToWorld(j);
    }
}

// The constraint leaves the Bullet world first, since that world holds only a raw pointer to what
// the record owns. The slot is freed last, after both bodies have dropped the index, so
// RefreshJoints cannot look up a joint that is gone.
void PhysicsWorld::Impl::DestroyJointAt(uint32_t index)
{
    JointRecord& j = joints.At(index);
    RemoveJointFromWorld(j);
    for (BodyId id : {j.body, j.connected})
    {
        if (BodyRecord* b = bodies.Get(id))
        {
            std::erase(b->joints, index);
        }
    }
    FreeSlot(joints, index);
}

// ---- joints ----------------------------------------------------------------------------------

namespace
{
// Frame whose z axis is `axis` (hinges turn about z in Bullet).
btTransform HingeFrame(const Vector3& anchor, const Vector3& axis)
{
    btVector3 z = ToBt(axis);
    // The limit is on the squared length, so an axis shorter than 1e-5 counts as having no
    // direction and x is used. Normalizing a zero vector would divide by zero.
    if (z.length2() < 1e-10f)
    {
        z = btVector3(1, 0, 0);
    }
    z.normalize();
    btVector3 x, y;
    btPlaneSpace1(z, x, y);
    // btMatrix3x3 takes its numbers row by row, so this order makes x, y and z the columns, and
    // the frame's local z maps onto the axis.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(anchor));
}

// Builds a frame whose x axis is `axis` and whose y axis is the part of `secondary` at right
// angles to it. With axis (1,0,0) and secondary (1,1,0), the dot product is 1, y becomes (0,1,0)
// and z is (0,0,1).
btTransform JointFrame(const Vector3& anchor, const Vector3& axis, const Vector3& secondary)
{
    btVector3 x = ToBt(axis);
    if (x.length2() < 1e-10f)
    {
        x = btVector3(1, 0, 0);
    }
    x.normalize();
    btVector3 y = ToBt(secondary);
    y -= x * x.dot(y);
    // A secondary axis that is zero or parallel to x leaves nothing after the subtraction, so some
    // perpendicular direction is taken instead.
    if (y.length2() < 1e-10f)
    {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(anchor));
}
} // namespace

// Records a new constraint between `body` and `connected` (none: the world) and adds it to the
// world when both bodies are in it.
JointId PhysicsWorld::Impl::AddJoint(std::unique_ptr<btTypedConstraint> constraint, BodyId body,
                                     BodyId connected, bool hinge)
{
    const JointId id = joints.Insert();
    JointRecord& j = joints.At(id.index);
    j.constraint = std::move(constraint);
    j.body = body;
    j.connected = connected;
    j.hinge = hinge;
    // Each end lists the joint's index so that RefreshJoints and DestroyJointAt can find it from
    // the body. An end that is the world has no record and is passed over.
    for (BodyId end : {body, connected})
    {
        if (BodyRecord* b = bodies.Get(end))
        {
            b->joints.push_back(id.index);
        }
    }
    AddJointToWorld(j);
    return id;
}

// The anchor and axis are read in the body's own space. A missing body gives an empty id, while a
// missing connected body still gives a joint, held by the world.
JointId PhysicsWorld::CreateHingeJoint(BodyId body, const HingeJointDesc& desc)
{
    Impl& w = *m_impl;
    BodyRecord* b = w.bodies.Get(body);
    if (b == nullptr)
    {
        Log::Error("physics: hinge joint on a body that does not exist; not created");
        return {};
    }
    BodyRecord* other = w.bodies.Get(desc.connectedBody);
    if (!desc.connectedBody.IsNone() && other == nullptr)
    {
        Log::Error("physics: hinge joint connected to a body that does not exist; hinged to the world");
    }
    // Both frames are the hinge's frame in the body at this moment, one in each body's own space
    // (the world counts as a body that never moves), so the body rests where it is and angle 0 is
    // its present pose, however it is turned. Bullet's one-body hinge would take the frame's axes
    // as world axes and yank a turned body into line.
    const btTransform frameA = HingeFrame(desc.anchor, desc.axis);
    const btTransform& bodyWorld = b->rigidBody->getWorldTransform();
    btRigidBody& rbB = other != nullptr ? *other->rigidBody : btTypedConstraint::getFixedBody();
    // Goes from the body's space to the world and then into the other body's space. Without
    // rotation, a body at (0,2,0) with anchor (0,1,0) puts the hinge at (0,3,0), which is (0,-2,0)
    // for another body at (0,5,0).
    const btTransform frameB = other != nullptr
                                   ? other->rigidBody->getWorldTransform().inverse() * bodyWorld * frameA
                                   : bodyWorld * frameA;
    auto hinge = std::make_unique<btHingeConstraint>(*b->rigidBody, rbB, frameA, frameB, true);
    if (desc.useLimits)
    {
        float lo = desc.minDegrees, hi = desc.maxDegrees;
        // Bullet takes a low limit above the high one as no limit at all, so the order must be
        // right before the signs turn. Limits of -30 and 90 degrees reach Bullet as -90 and 30.
        if (lo > hi)
        {
            Log::Error(Concat("physics: hinge limits min ", lo, " above max ", hi, "; swapped"));
            std::swap(lo, hi);
        }
        // Bullet measures the angle the other way round.
        hinge->setLimit(-hi * Mathf::DEG_TO_RAD, -lo * Mathf::DEG_TO_RAD, 0.9f, 0.3f, 1.0f);
    }
    // An id that did not resolve is replaced by an empty one; if it were kept, AddJointToWorld
    // would wait for that body and never add the joint.
    return w.AddJoint(std::move(hinge), body, other != nullptr ? desc.connectedBody : BodyId{}, true);
}

JointId PhysicsWorld::CreateConfigurableJoint(BodyId body, const ConfigurableJointDesc& desc)
{
    Impl& w = *m_impl;
    BodyRecord* b = w.bodies.Get(body);
    if (b == nullptr)
    {
        Log::Error("physics: configurable joint on a body that does not exist; not created");
        return {};
    }
    BodyRecord* other = w.bodies.Get(desc.connectedBody);
    if (!desc.connectedBody.IsNone() && other == nullptr)
    {
        Log::Error(
            "physics: configurable joint connected to a body that does not exist; joined to the world");
    }
    // Our body is side B, so the joint's offsets are our body's motion relative to the anchor.
    const btTransform frameB = JointFrame(desc.anchor, desc.axis, desc.secondaryAxis);
    const btTransform anchorWorld = b->rigidBody->getWorldTransform() * frameB;
    btRigidBody& rbA = other != nullptr ? *other->rigidBody : btTypedConstraint::getFixedBody();
    const btTransform frameA =
        other != nullptr ? other->rigidBody->getWorldTransform().inverse() * anchorWorld : anchorWorld;
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, *b->rigidBody, frameA, frameB);
    float linear = desc.linearLimit;
    if (!(linear >= 0.0f))
    {
        Log::Error(Concat("physics: configurable joint linear limit ", linear, " is negative; using ",
                          std::fabs(linear)));
        linear = std::fabs(linear);
    }
    // Turns a motion into the pair Bullet expects: equal ends lock the axis, low below high limits
    // it, and low above high frees it. Limited sorts its ends, so 40 and -10 become -10 to 40
    // instead of freeing the axis.
    auto range = [](JointMotion motion, float lo, float hi, float& outLo, float& outHi)
    {
        switch (motion)
        {
        case JointMotion::Locked:
            outLo = outHi = 0.0f;
            return;
        case JointMotion::Limited:
            outLo = std::min(lo, hi);
            outHi = std::max(lo, hi);
            return;
        case JointMotion::Free:
        case JointMotion::NumMotions:
            break;
        }
        outLo = 1.0f;
        outHi = -1.0f;
    };
    const JointMotion linearMotions[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    const JointMotion angularMotions[3] = {desc.angularXMotion, desc.angularYMotion, desc.angularZMotion};
    // X has separate low and high angles; Y and Z each have one angle, used on both sides of zero.
    const float angularLo[3] = {desc.lowAngularXLimitDegrees, -desc.angularYLimitDegrees,
                                -desc.angularZLimitDegrees};
    const float angularHi[3] = {desc.highAngularXLimitDegrees, desc.angularYLimitDegrees,
                                desc.angularZLimitDegrees};
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, so angular Y is index 4.
    // Angles go in as radians.
    for (int axis = 0; axis < 3; ++axis)
    {
        float lo, hi;
        range(linearMotions[axis], -linear, linear, lo, hi);
        joint->setLimit(axis, lo, hi);
        range(angularMotions[axis], angularLo[axis] * Mathf::DEG_TO_RAD, angularHi[axis] * Mathf::DEG_TO_RAD,
              lo, hi);
        joint->setLimit(axis + 3, lo, hi);
    }
    return w.AddJoint(std::move(joint), body, other != nullptr ? desc.connectedBody : BodyId{}, false);
}

void PhysicsWorld::DestroyJoint(JointId joint)
{
    if (m_impl->joints.Contains(joint))
    {
        m_impl->DestroyJointAt(joint.index);
    }
}

bool PhysicsWorld::IsValid(JointId joint) const
{
    return m_impl->joints.Contains(joint);
}

// Gives 0 for an unknown joint or one that is not a hinge, which also keeps the cast valid. The
// minus sign matches the one on the limits: a Bullet angle of -30 degrees is returned as 30.
float PhysicsWorld::HingeAngle(JointId joint) const
{
    const JointRecord* j = m_impl->joints.Get(joint);
    if (j == nullptr || !j->hinge)
    {
        return 0.0f;
    }
    return -static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle() * Mathf::RAD_TO_DEG;
}

// Measures along the joint's x axis, the one built from desc.axis, and gives 0 for hinges and
// unknown ids.
float PhysicsWorld::JointLinearOffset(JointId joint) const
{
    const JointRecord* j = m_impl->joints.Get(joint);
    if (j == nullptr || j->hinge)
    {
        return 0.0f;
    }
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get());
    // Recomputes the offsets from the bodies' present transforms; without it the value would date
    // from the last time Bullet worked them out.
    c->calculateTransforms();
    return c->getRelativePivotPosition(0);
}

} // namespace tw
