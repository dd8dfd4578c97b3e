// Bodies of the Bullet backend: records, mass, damping, gravity, continuous collision, poses
// and forces.

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tw
{

namespace
{

// Bullet's damping scales velocity by (1 - d)^dt; ours divides it by (1 + drag * dt) per step.
float BulletDamping(float drag, float dt)
{
    // A zero dt would divide by zero in the exponent, so it yields no damping, as does a drag of
    // zero or less.
    if (drag <= 0.0f || dt <= 0.0f)
    {
        return 0.0f;
    }
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 1/60 the result is 1 -
    // 1.01667^-60, about 0.629, and 0.371^(1/60) gives back the wanted factor of 0.9836 per step.
    // A huge drag tends to 1, which stops the body.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

} // namespace

// Does nothing for a body that is already in or is disabled, so callers may call it without
// checking either. It reads b.layer for the filter, so the layer must be settled before.
void PhysicsWorld::Impl::AddBodyToWorld(BodyRecord& b)
{
    if (b.inWorld || !b.enabled)
    {
        return;
    }
    world.addRigidBody(b.rigidBody.get(), Group(b.layer), Mask(b.layer));
    // A kinematic body is moved by its target pose rather than by forces, so Bullet would take it
    // for idle and let it sleep. This state keeps it awake.
    if (b.kinematic)
    {
        b.rigidBody->forceActivationState(DISABLE_DEACTIVATION);
    }
    // Runs at each add, so a body that was out of the world while its gravity changed picks up the
    // present value, and a body just switched to or from kinematic gets the matching setting.
    ApplyGravityFlag(b);
    b.inWorld = true;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRecord& b)
{
    if (!b.inWorld)
    {
        return;
    }
    world.removeRigidBody(b.rigidBody.get());
    b.inWorld = false;
}

// Sets both the flag and the body's own gravity. The flag stops Bullet from writing the world's
// gravity into the body when it is added or when world gravity is set; the vector removes or
// restores what the body already holds.
void PhysicsWorld::Impl::ApplyGravityFlag(BodyRecord& b)
{
    btRigidBody& rb = *b.rigidBody;
    if (b.useGravity && !b.kinematic)
    {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world.getGravity());
    }
    else
    {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

// Pushes the record's mass to Bullet together with what depends on it. It reads the collision
// shape and b.kinematic, so both must be up to date first. It changes the static and kinematic
// flags, which is why SetKinematic takes the body out of the world around it.
void PhysicsWorld::Impl::ApplyMassProps(BodyRecord& b)
{
    btRigidBody& rb = *b.rigidBody;
    if (b.kinematic)
    {
        // Bullet wants mass 0 for a kinematic body. b.mass keeps the real value, so that switching
        // back to dynamic restores it.
        rb.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks a body of mass 0 as static, so that flag has to be cleared here,
        // after the call, or the body would count as immovable scenery.
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    else
    {
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = rb.getCollisionShape();
        // A body without solid colliders has no volume to compute an inertia from. It gets a tenth
        // of its mass on each axis, so mass 2 gives 0.2, and torques still have a finite effect.
        if (shape == &emptyShape)
        {
            inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
        }
        else
        {
            shape->calculateLocalInertia(b.mass, inertia);
        }
        rb.setMassProps(b.mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // setMassProps changes the inertia in the body's local frame; this recomputes the world-space
    // tensor that the solver uses, from the current rotation.
    rb.updateInertiaTensor();
    ApplyFactors(b);
    ApplyContinuous(b);
}

// A factor of 0 on an axis cancels forces and impulses along or about that world axis, 1 leaves
// them whole. AddForce and AddTorque read the same factors back for velocity changes.
void PhysicsWorld::Impl::ApplyFactors(BodyRecord& b)
{
    const uint32_t c = b.constraints;
    b.rigidBody->setLinearFactor(btVector3((c & FREEZE_POSITION_X) ? 0.0f : 1.0f,
                                           (c & FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                                           (c & FREEZE_POSITION_Z) ? 0.0f : 1.0f));
    b.rigidBody->setAngularFactor(btVector3((c & FREEZE_ROTATION_X) ? 0.0f : 1.0f,
                                            (c & FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
                                            (c & FREEZE_ROTATION_Z) ? 0.0f : 1.0f));
}

// The coefficients hold for one step length: drag 1 gives about 0.629 at 1/60 s but about 0.626 at
// 1/30 s. They have to be computed again whenever lastDt changes.
void PhysicsWorld::Impl::ApplyDamping(BodyRecord& b)
{
    b.rigidBody->setDamping(BulletDamping(b.drag, lastDt), BulletDamping(b.angularDrag, lastDt));
}

void PhysicsWorld::Impl::ApplyContinuous(BodyRecord& b)
{
    btRigidBody& rb = *b.rigidBody;
    btCollisionShape* shape = rb.getCollisionShape();
    // A motion threshold of 0 turns the sweep off in Bullet. Kinematic bodies do not need it, and
    // the empty shape has no size to derive a radius from.
    if (!b.continuous || b.kinematic || shape == &emptyShape)
    {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half of the thinnest side of the shape's box. A box of 2 x 1 x 0.5 gives r = 0.25, so the
    // sweep starts once the body moves more than 0.25 in a step, with a sphere of radius 0.225.
    // The lower bound keeps a flat shape from ending up with threshold 0, which would disable the
    // sweep.
    const float r = std::max(MIN_SIZE, std::min({half.x(), half.y(), half.z()}));
    rb.setCcdMotionThreshold(r);
    rb.setCcdSweptSphereRadius(r * 0.9f);
}

// Rebuilds the body's shape from its enabled solid colliders.
void PhysicsWorld::Impl::RebuildBodyShape(uint32_t bodyIndex)
{
    BodyRecord& b = bodies.At(bodyIndex);
    const bool wasInWorld = b.inWorld;
    // Bullet takes the filter group and mask when a body is added and caches contacts per shape,
    // so the body leaves the world while its shape and layer change.
    RemoveBodyFromWorld(b);
    b.solids.clear();
    b.layer = -1;
    // Scans every collider slot, so the cost grows with the whole world and not with this body.
    // Solids end up in slot order, and a collider that is being destroyed or updated is left out
    // because its enabled flag was cleared beforehand.
    for (uint32_t i = 0; i < colliders.Size(); ++i)
    {
        const ColliderRecord& c = colliders.At(i);
        if (colliders.IsLive(i) && c.body == bodies.IdAt(bodyIndex) && c.enabled && !c.isTrigger)
        {
            b.solids.push_back(i);
        }
    }
    // The rigid body still points at the old compound until setCollisionShape below, so nothing in
    // between may use its shape.
    b.compound.reset();
    btCollisionShape* shape = &emptyShape;
    // One solid without an offset is used directly, which avoids the cost of a compound.
    // ColliderOf recognises this case by solids being filled while compound is null.
    if (b.solids.size() == 1 && IsIdentity(colliders.At(b.solids[0]).localTransform))
    {
        shape = colliders.At(b.solids[0]).btShape.get();
    }
    else if (!b.solids.empty())
    {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (uint32_t ci : b.solids)
        {
            // Children go in with the same order as b.solids, because ColliderOf turns a child
            // index from Bullet into a position in that list. The compound borrows the shapes, so
            // a collider's shape must not be freed before the body has been rebuilt without it.
            b.compound->addChildShape(colliders.At(ci).localTransform, colliders.At(ci).btShape.get());
        }
        shape = b.compound.get();
    }
    if (!b.solids.empty())
    {
        // A Bullet body has one group and one mask, so the first solid in slot order decides the
        // layer for the whole body.
        b.layer = colliders.At(b.solids[0]).layer;
    }
    else
    {
        // Without solids the first trigger gives the layer, or 0 if there is none either.
        b.layer = 0;
        for (uint32_t ti : b.triggers)
        {
            b.layer = colliders.At(ti).layer;
            break;
        }
    }
    // The shape has to be set before ApplyMassProps, which computes the inertia and the sweep
    // radius from it.
    b.rigidBody->setCollisionShape(shape);
    ApplyMassProps(b);
    if (wasInWorld || b.enabled)
    {
        AddBodyToWorld(b);
    }
}

// ---- bodies ----------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc)
{
    Impl& w = *m_impl;
    const uint32_t index = w.bodies.Insert().index;
    BodyRecord& b = w.bodies.At(index);
    b.mass = desc.mass;
    // Written as a negated comparison so that NaN, for which each comparison is false, is rejected
    // along with zero and negative masses.
    if (!desc.isKinematic && !(desc.mass > 0.0f && std::isfinite(desc.mass)))
    {
        Log::Error(Concat("physics: dynamic body mass ", desc.mass, " is not positive; using 1"));
        b.mass = 1.0f;
    }
    else if (desc.isKinematic && !(desc.mass > 0.0f))
    {
        // A kinematic body may come without a mass, so this is not logged. The 1 matters later, if
        // SetKinematic makes the body dynamic.
        b.mass = 1.0f;
    }
    // std::max returns its first argument when the comparison fails, so a NaN becomes 0 here just
    // as a negative value does.
    b.drag = std::max(0.0f, desc.drag);
    b.angularDrag = std::max(0.0f, desc.angularDrag);
    b.maxAngularVelocity = std::max(0.0f, desc.maxAngularVelocity);
    b.constraints = desc.constraints;
    b.useGravity = desc.useGravity;
    b.kinematic = desc.isKinematic;
    b.continuous = desc.continuousCollision;
    // There is no motion state, so the pose lives in the rigid body itself and is read straight
    // from its world transform. Shape and inertia are placeholders that RebuildBodyShape replaces
    // below.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &w.emptyShape, btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBt(desc.pose);
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b.rigidBody = std::make_unique<btRigidBody>(info);
    // The index and the kind are how ColliderOf gets from a Bullet object back to the record, so
    // the index must stay that of the body's slot.
    b.rigidBody->setUserIndex(static_cast<int>(index));
    b.rigidBody->setUserIndex2(KIND_BODY);
    b.rigidBody->setRestitution(0);
    b.rigidBody->setFriction(0.6f);
    // With equal poses, InterpolatedPose returns the start pose for any alpha until the first
    // step.
    b.previous = b.rigidBody->getWorldTransform();
    w.ApplyDamping(b);
    // Chooses the shape, applies the mass and adds the body to the world, so the fields it reads
    // have to be filled in above.
    w.RebuildBodyShape(index);
    return w.BodyHandle(index);
}

void PhysicsWorld::DestroyBody(BodyId body)
{
    Impl& w = *m_impl;
    BodyRecord* b = w.bodies.Get(body);
    if (b == nullptr)
    {
        return;
    }
    // The loop relies on DestroyJointAt taking the joint out of this body's list. Joints go first
    // because they refer to the rigid body.
    while (!b->joints.empty())
    {
        w.DestroyJointAt(b->joints.back());
    }
    // The body's shape borrows those of its colliders, so it has to leave the world before their
    // slots are freed.
    w.RemoveBodyFromWorld(*b);
    for (uint32_t i = 0; i < w.colliders.Size(); ++i)
    {
        ColliderRecord& c = w.colliders.At(i);
        if (w.colliders.IsLive(i) && c.body == body)
        {
            // Takes triggers out of the world; for solids, which have no object of their own, it
            // has no effect. It must come before FreeSlot, which gives up the record.
            w.RemoveColliderObjectFromWorld(c);
            FreeSlot(w.colliders, i);
        }
    }
    FreeSlot(w.bodies, body.index);
}

bool PhysicsWorld::IsValid(BodyId body) const
{
    return m_impl->bodies.Contains(body);
}

void PhysicsWorld::SetBodyEnabled(BodyId body, bool enabled)
{
    Impl& w = *m_impl;
    BodyRecord* b = w.bodies.Get(body);
    if (b == nullptr || b->enabled == enabled)
    {
        return;
    }
    b->enabled = enabled;
    if (enabled)
    {
        // The body goes in first, then its triggers, which take their pose from it and check
        // b->enabled set above, then the joints. Disabling runs the other way, so no joint stays
        // in the world attached to a body that has left.
        w.AddBodyToWorld(*b);
        b->rigidBody->activate(true);
        for (uint32_t ti : b->triggers)
        {
            w.AddColliderObjectToWorld(w.colliders.At(ti));
        }
        w.RefreshJoints(*b);
    }
    else
    {
        for (uint32_t ji : b->joints)
        {
            w.RemoveJointFromWorld(w.joints.At(ji));
        }
        w.RemoveBodyFromWorld(*b);
        for (uint32_t ti : b->triggers)
        {
            w.RemoveColliderObjectFromWorld(w.colliders.At(ti));
        }
    }
}

bool PhysicsWorld::IsBodyEnabled(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr && b->enabled;
}

void PhysicsWorld::SetMass(BodyId body, float mass)
{
    BodyRecord* b = m_impl->bodies.Get(body);
    if (b == nullptr)
    {
        return;
    }
    // Unlike CreateBody, which falls back to 1, a bad mass here leaves the previous one in force.
    if (!(mass > 0.0f && std::isfinite(mass)))
    {
        Log::Error(Concat("physics: body mass ", mass, " is not positive; kept ", b->mass));
        return;
    }
    b->mass = mass;
    // For a kinematic body this still gives Bullet mass 0; the new value takes effect when the
    // body becomes dynamic.
    m_impl->ApplyMassProps(*b);
}

float PhysicsWorld::Mass(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? b->mass : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId body, float drag)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        b->drag = std::max(0.0f, drag);
        m_impl->ApplyDamping(*b);
    }
}

float PhysicsWorld::Drag(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? b->drag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId body, float angularDrag)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        b->angularDrag = std::max(0.0f, angularDrag);
        m_impl->ApplyDamping(*b);
    }
}

float PhysicsWorld::AngularDrag(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? b->angularDrag : 0.0f;
}

void PhysicsWorld::SetUseGravity(BodyId body, bool useGravity)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        b->useGravity = useGravity;
        m_impl->ApplyGravityFlag(*b);
    }
}

bool PhysicsWorld::UsesGravity(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr && b->useGravity;
}

void PhysicsWorld::SetKinematic(BodyId body, bool kinematic)
{
    Impl& w = *m_impl;
    BodyRecord* b = w.bodies.Get(body);
    if (b == nullptr || b->kinematic == kinematic)
    {
        return;
    }
    const bool wasInWorld = b->inWorld;
    // Joints and body leave the world before mass and flags change, since Bullet sorts bodies into
    // static and moving when they are added. The joint list itself is kept, for RefreshJoints at
    // the end.
    for (uint32_t ji : b->joints)
    {
        w.RemoveJointFromWorld(w.joints.At(ji));
    }
    w.RemoveBodyFromWorld(*b);
    b->kinematic = kinematic;
    w.ApplyMassProps(*b);
    if (!kinematic)
    {
        // AddBodyToWorld put the body into DISABLE_DEACTIVATION while it was kinematic, and an
        // ordinary activate does not leave that state. Without the forced change the dynamic body
        // could not fall asleep again.
        b->rigidBody->forceActivationState(ACTIVE_TAG);
    }
    if (wasInWorld)
    {
        w.AddBodyToWorld(*b);
    }
    w.RefreshJoints(*b);
}

bool PhysicsWorld::IsKinematic(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr && b->kinematic;
}

void PhysicsWorld::SetMaxAngularVelocity(BodyId body, float radiansPerSecond)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        // Changes the record and nothing in Bullet, so the current spin is untouched by this call.
        b->maxAngularVelocity = std::max(0.0f, radiansPerSecond);
    }
}

float PhysicsWorld::MaxAngularVelocity(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? b->maxAngularVelocity : 0.0f;
}

void PhysicsWorld::SetConstraints(BodyId body, uint32_t constraints)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        b->constraints = constraints;
        m_impl->ApplyFactors(*b);
    }
}

uint32_t PhysicsWorld::Constraints(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? b->constraints : FREEZE_NONE;
}

void PhysicsWorld::SetContinuousCollision(BodyId body, bool enabled)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        b->continuous = enabled;
        m_impl->ApplyContinuous(*b);
    }
}

void PhysicsWorld::SetVelocity(BodyId body, const Vector3& velocity)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        b->rigidBody->setLinearVelocity(ToBt(velocity));
        // A zero velocity does not wake the body, so stopping one that already sleeps leaves it
        // asleep.
        if (velocity.SqrMagnitude() != 0.0f)
        {
            b->rigidBody->activate(true);
        }
    }
}

Vector3 PhysicsWorld::Velocity(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? FromBt(b->rigidBody->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId body, const Vector3& radiansPerSecond)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        b->rigidBody->setAngularVelocity(ToBt(radiansPerSecond));
        if (radiansPerSecond.SqrMagnitude() != 0.0f)
        {
            b->rigidBody->activate(true);
        }
    }
}

Vector3 PhysicsWorld::AngularVelocity(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? FromBt(b->rigidBody->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::Sleep(BodyId body)
{
    BodyRecord* b = m_impl->bodies.Get(body);
    // Kinematic bodies are kept in DISABLE_DEACTIVATION and must not be put to sleep.
    if (b == nullptr || b->kinematic)
    {
        return;
    }
    // Velocities are cleared first, or the body would go on with its old motion when something
    // wakes it.
    b->rigidBody->setLinearVelocity(btVector3(0, 0, 0));
    b->rigidBody->setAngularVelocity(btVector3(0, 0, 0));
    b->rigidBody->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId body)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        // Also restarts Bullet's idle timer, so the body does not drop back to sleep at once. A
        // kinematic body stays in DISABLE_DEACTIVATION, which activate does not replace.
        b->rigidBody->activate(true);
    }
}

bool PhysicsWorld::IsSleeping(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr && b->rigidBody->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::AddForce(BodyId body, const Vector3& force, ForceMode mode)
{
    BodyRecord* b = m_impl->bodies.Get(body);
    if (b == nullptr || b->kinematic)
    {
        return;
    }
    btRigidBody& rb = *b->rigidBody;
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    case ForceMode::Force:
        rb.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides the force by the mass again, so the mass cancels out: acceleration 3 on
        // mass 2 becomes force 6 and adds 3 * dt to the velocity.
        rb.applyCentralForce(f * b->mass);
        break;
    case ForceMode::Impulse:
        // Changes the velocity at once by f / mass, so an impulse of 6 on mass 2 adds 3.
        rb.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Setting the velocity bypasses the freeze factors that Bullet applies to forces and
        // impulses, so they are multiplied in here.
        rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
        break;
    case ForceMode::NumModes:
        return;
    }
    // Bullet's apply calls do not wake a body, and a sleeping one would not be moved by the force.
    rb.activate(true);
}

void PhysicsWorld::AddRelativeForce(BodyId body, const Vector3& localForce, ForceMode mode)
{
    if (const BodyRecord* b = m_impl->bodies.Get(body))
    {
        // The basis holds the rotation without the position, which is right for a direction. Null
        // and kinematic handling is left to AddForce.
        AddForce(body, FromBt(b->rigidBody->getWorldTransform().getBasis() * ToBt(localForce)), mode);
    }
}

void PhysicsWorld::AddTorque(BodyId body, const Vector3& torque, ForceMode mode)
{
    BodyRecord* b = m_impl->bodies.Get(body);
    if (b == nullptr || b->kinematic)
    {
        return;
    }
    btRigidBody& rb = *b->rigidBody;
    const btVector3 t = ToBt(torque);
    switch (mode)
    {
    case ForceMode::Force:
        rb.applyTorque(t);
        break;
    case ForceMode::Acceleration:
    {
        // Torque that gives this angular acceleration: world inertia times t.
        const btVector3 inv = rb.getInvInertiaDiagLocal();
        // Bullet stores the inverse inertia. An axis with inverse 0 cannot turn, so it gets 0 here
        // instead of a division by zero.
        const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                inv.z() > 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
        // The transpose of a rotation is its inverse, so this takes t into the local frame, where
        // the inertia is a plain factor per axis; the next line scales it and turns it back. With
        // no rotation, inertia (2, 4, 4) and t = (0, 0, 3) the torque is (0, 0, 12).
        const btVector3 local = basis.transpose() * t;
        rb.applyTorque(basis * (local * inertia));
        break;
    }
    case ForceMode::Impulse:
        rb.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
        break;
    case ForceMode::NumModes:
        return;
    }
    rb.activate(true);
}

void PhysicsWorld::AddRelativeTorque(BodyId body, const Vector3& localTorque, ForceMode mode)
{
    if (const BodyRecord* b = m_impl->bodies.Get(body))
    {
        AddTorque(body, FromBt(b->rigidBody->getWorldTransform().getBasis() * ToBt(localTorque)), mode);
    }
}

void PhysicsWorld::SetPose(BodyId body, const Pose& pose)
{
    BodyRecord* b = m_impl->bodies.Get(body);
    if (b == nullptr)
    {
        return;
    }
    const btTransform t = ToBt(pose);
    b->rigidBody->setWorldTransform(t);
    // Bullet's interpolation pose and our previous pose move along, so that neither shows the body
    // sliding from the old place to the new one.
    b->rigidBody->setInterpolationWorldTransform(t);
    b->previous = t;
    // Drops a pending MovePosition or MoveRotation, which would otherwise pull the body away from
    // this pose in the next step.
    b->hasTarget = false;
    b->rigidBody->activate(true);
    // Triggers have their own collision objects, which do not follow the rigid body by themselves.
    m_impl->SyncTriggers(*b);
    if (b->inWorld)
    {
        // Refreshes the broadphase box, so that queries made before the next step find the body at
        // its new place.
        m_impl->world.updateSingleAabb(b->rigidBody.get());
    }
}

Pose PhysicsWorld::GetPose(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? FromBt(b->rigidBody->getWorldTransform()) : Pose{};
}

Pose PhysicsWorld::InterpolatedPose(BodyId body, float alpha) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    if (b == nullptr)
    {
        return {};
    }
    const btTransform& now = b->rigidBody->getWorldTransform();
    const float t = std::clamp(alpha, 0.0f, 1.0f);
    // Positions are blended linearly and rotations by slerp: x going from 0 to 2 gives 0.5 at
    // alpha 0.25. Alpha outside 0 to 1 is clamped, so there is no extrapolation.
    return {FromBt(b->previous.getOrigin().lerp(now.getOrigin(), t)),
            FromBt(b->previous.getRotation().slerp(now.getRotation(), t))};
}

void PhysicsWorld::MovePosition(BodyId body, const Vector3& position)
{
    BodyRecord* b = m_impl->bodies.Get(body);
    if (b == nullptr)
    {
        return;
    }
    if (!b->kinematic)
    {
        SetPose(body, {position, FromBt(b->rigidBody->getWorldTransform().getRotation())});
        return;
    }
    // The target starts from the current pose once, so MovePosition and MoveRotation before the
    // same step add up: each replaces its own half and keeps the other's. Repeated calls let the
    // last value win.
    if (!b->hasTarget)
    {
        b->target = b->rigidBody->getWorldTransform();
        b->hasTarget = true;
    }
    b->target.setOrigin(ToBt(position));
}

void PhysicsWorld::MoveRotation(BodyId body, const Quaternion& rotation)
{
    BodyRecord* b = m_impl->bodies.Get(body);
    if (b == nullptr)
    {
        return;
    }
    if (!b->kinematic)
    {
        SetPose(body, {FromBt(b->rigidBody->getWorldTransform().getOrigin()), rotation});
        return;
    }
    if (!b->hasTarget)
    {
        b->target = b->rigidBody->getWorldTransform();
        b->hasTarget = true;
    }
    b->target.setRotation(ToBt(rotation.Normalized()));
}

void PhysicsWorld::SetUserData(BodyId body, void* userData)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
        b->userData = userData;
    }
}

void* PhysicsWorld::UserData(BodyId body) const
{
    const BodyRecord* b = m_impl->bodies.Get(body);
    return b != nullptr ? b->userData : nullptr;
}

} // namespace tw
