// Bullet backend of PhysicsWorld.
//
// Layout: every body is one btRigidBody whose shape is its solid colliders (the collider itself
// when there is one collider at the body's origin, a compound otherwise). Colliders without a body
// and trigger colliders are btCollisionObjects of their own; a trigger on a body follows the body's
// pose before and after every step. Layers become Bullet filter bits: group = 1 << layer, mask =
// the layer's row of the collision matrix.
//
// Materials: Bullet only knows one friction and restitution per object and multiplies them. Just
// before the solver runs we rewrite every contact point's combined values from the two colliders'
// materials, so a material swapped between steps applies to contacts that already exist, and the
// static coefficient is used while the point is not sliding.
//
// Contacts: events must be reported in a deterministic order and once per pair. After the step we
// gather every touching manifold point, map it to its two colliders (compound children through the
// point's child index), sort the points by pair and collapse them into one pair list. Enter, stay
// and exit come from merging that list with the previous step's; a trigger pair that enters also
// stays in that step, right after its enter. Handlers may destroy things, so every event re-checks

#include "platform/core/Log.h"
#include "platform/physics/PhysicsAllocator.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void TwDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    m_owner.ApplyMaterials(m_predictiveManifolds);
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

// Bullet's own version empties the predictive manifold list with clear(), which frees its storage
// and costs an allocation in every step with a fast ball; resize(0) keeps it.
void TwDynamicsWorld::createPredictiveContacts(btScalar timeStep)
{
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
    {
        m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    }
    m_predictiveManifolds.resize(0);
    if (m_nonStaticRigidBodies.size() > 0)
    {
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
    }
}

void TwDynamicsWorld::integrateTransforms(btScalar timeStep)
{
    m_owner.ClampAngularVelocities(m_nonStaticRigidBodies);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

PhysicsWorld::Impl::Impl()
{
    std::fill(std::begin(layerMasks), std::end(layerMasks), ALL_LAYERS);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    rawPoints.reserve(1024);
    sortKeys.reserve(1024);
    pairs.reserve(512);
    pairRanges.reserve(512);
    previousPairs.reserve(512);
    points.reserve(1024);
    previousPoints.reserve(1024);
}

PhysicsWorld::Impl::~Impl()
{
    for (uint32_t i = 0; i < joints.Size(); ++i)
    {
        if (joints.IsLive(i))
        {
            RemoveJointFromWorld(joints.At(i));
        }
    }
    for (uint32_t i = 0; i < colliders.Size(); ++i)
    {
        auto& c = colliders.At(i);
        if (colliders.IsLive(i) && c.inWorld)
        {
            world.removeCollisionObject(c.object.get());
        }
    }
    for (uint32_t i = 0; i < bodies.Size(); ++i)
    {
        auto& b = bodies.At(i);
        if (bodies.IsLive(i) && b.inWorld)
        {
            world.removeRigidBody(b.rigidBody.get());
        }
    }
}

int PhysicsWorld::Impl::ValidLayer(int layer)
{
    if (layer < 0 || layer >= NUM_PHYSICS_LAYERS)
    {
        Log::Error(Concat("physics: layer ", layer, " is outside 0 to 31; using 0"));
        return 0;
    }
    return layer;
}

void PhysicsWorld::Impl::ClampAngularVelocities(btAlignedObjectArray<btRigidBody*>& nonStatic)
{
    for (int i = 0; i < nonStatic.size(); ++i)
    {
        btRigidBody* rb = nonStatic[i];
        const int index = rb->getUserIndex();
        if (index < 0 || rb->isStaticOrKinematicObject() || !rb->isActive())
        {
            continue;
        }
        const float maxW = bodies.At(static_cast<uint32_t>(index)).maxAngularVelocity;
        const btVector3 w = rb->getAngularVelocity();
        const float sq = w.length2();
        if (sq > maxW * maxW)
        {
            rb->setAngularVelocity(w * (maxW / std::sqrt(sq)));
        }
    }
}

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
{
    PhysicsAllocator::Install();
    m_impl = std::make_unique<Impl>();
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vector3& gravity)
{
    m_impl->world.setGravity(ToBt(gravity));
}

Vector3 PhysicsWorld::Gravity() const
{
    return FromBt(m_impl->world.getGravity());
}

uint64_t PhysicsWorld::StepCount() const
{
    return m_impl->stepCount;
}

void PhysicsWorld::Step(float dt)
{
    Impl& w = *m_impl;
    if (w.inStep)
    {
        Log::Error("physics: Step called from inside a contact handler; ignored");
        return;
    }
    if (!(dt > 0.0f) || !std::isfinite(dt))
    {
        Log::Error(Concat("physics: step of ", dt, " s ignored"));
        return;
    }
    w.inStep = true;
    gContactAddedCallback = &EdgeFixContactAdded;
    const bool dtChanged = dt != w.lastDt;
    w.lastDt = dt;
    for (uint32_t i = 0; i < w.bodies.Size(); ++i)
    {
        auto& b = w.bodies.At(i);
        if (!w.bodies.IsLive(i))
        {
            continue;
        }
        if (dtChanged)
        {
            w.ApplyDamping(b);
        }
        b.previous = b.rigidBody->getWorldTransform();
        if (b.hasTarget)
        {
            b.rigidBody->setWorldTransform(b.target);
            b.hasTarget = false;
        }
        w.SyncTriggers(b);
    }

    w.world.stepSimulation(dt, 0, dt);
    ++w.stepCount;

    w.belowKillPlane.clear();
    for (uint32_t i = 0; i < w.bodies.Size(); ++i)
    {
        BodyRecord& b = w.bodies.At(i);
        if (!w.bodies.IsLive(i))
        {
            continue;
        }
        w.SyncTriggers(b);
        if (w.killPlaneEnabled && b.inWorld && !b.kinematic &&
            b.rigidBody->getWorldTransform().getOrigin().y() < w.killPlaneY)
        {
            w.belowKillPlane.push_back(w.BodyHandle(i));
        }
    }
    w.GatherContacts();
    if (w.listener)
    {
        w.listener->BeforeContacts();
    }
    w.DispatchContacts();
    w.inStep = false;
}

void PhysicsWorld::SetContactListener(PhysicsContactListener* listener)
{
    m_impl->listener = listener;
}

std::span<const ContactPair> PhysicsWorld::Contacts() const
{
    return m_impl->pairs;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    Impl& w = *m_impl;
    layerA = Impl::ValidLayer(layerA);
    layerB = Impl::ValidLayer(layerB);
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore)
    {
        w.layerMasks[layerA] &= ~bitB;
        w.layerMasks[layerB] &= ~bitA;
    }
    else
    {
        w.layerMasks[layerA] |= bitB;
        w.layerMasks[layerB] |= bitA;
    }
    // Re-add everything so Bullet drops the pairs that no longer collide.
    for (uint32_t i = 0; i < w.bodies.Size(); ++i)
    {
        auto& b = w.bodies.At(i);
        if (w.bodies.IsLive(i) && b.inWorld)
        {
            w.RemoveBodyFromWorld(b);
            w.AddBodyToWorld(b);
            w.RefreshJoints(b);
        }
    }
    for (uint32_t i = 0; i < w.colliders.Size(); ++i)
    {
        auto& c = w.colliders.At(i);
        if (w.colliders.IsLive(i) && c.inWorld)
        {
            w.RemoveColliderObjectFromWorld(c);
            w.AddColliderObjectToWorld(c);
        }
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= NUM_PHYSICS_LAYERS || layerB < 0 || layerB >= NUM_PHYSICS_LAYERS)
    {
        return false;
    }
    return (m_impl->layerMasks[layerA] & (1u << layerB)) == 0;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const
{
    return layer >= 0 && layer < NUM_PHYSICS_LAYERS ? m_impl->layerMasks[layer] : 0;
}

void PhysicsWorld::SetKillPlane(float y)
{
    m_impl->killPlaneEnabled = true;
    m_impl->killPlaneY = y;
}

void PhysicsWorld::ClearKillPlane()
{
    m_impl->killPlaneEnabled = false;
    m_impl->belowKillPlane.clear();
}

std::span<const BodyId> PhysicsWorld::BodiesBelowKillPlane() const
{
    return m_impl->belowKillPlane;
}

} // namespace tw
