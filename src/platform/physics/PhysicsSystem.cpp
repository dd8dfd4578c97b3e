/*
 * Steps the physics world of one World and keeps transforms and bodies in agreement. A fixed step
 * pushes moved transforms into physics, advances it, writes the new poses back and delivers
 * contacts to components. For drawing, LateFrame may put interpolated poses into the transforms,
 * and EndOfFrame takes them out again before simulation continues. Both directions rely on change
 * counts: m_syncedChange records the transform state that physics already knows, so a different
 * count means something else moved the object.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tw
{

namespace
{
// Searched linearly by For; a system adds its entry on construction and erases it on destruction.
std::vector<std::pair<const World*, PhysicsSystem*>> s_systems;
} // namespace

PhysicsSystem::PhysicsSystem(World& world) : m_world(world)
{
    s_systems.emplace_back(&world, this);
    world.AddSystem(this);
    m_physics.SetContactListener(this);
    m_bodies.reserve(256);
    m_colliders.reserve(512);
    m_flipped.reserve(64);
    m_receivers.reserve(32);
}

PhysicsSystem::~PhysicsSystem()
{
    // Components that outlive the system forget it, so their own destruction does not reach back.
    for (Rigidbody* body : m_bodies)
    {
        body->m_system = nullptr;
        body->m_id = {};
    }
    for (Collider* collider : m_colliders)
    {
        collider->m_system = nullptr;
        collider->m_id = {};
    }
    m_physics.SetContactListener(nullptr);
    m_world.RemoveSystem(this);
    std::erase_if(s_systems, [this](const auto& entry) { return entry.second == this; });
}

PhysicsSystem* PhysicsSystem::For(const World& world)
{
    for (const auto& [w, system] : s_systems)
    {
        if (w == &world)
        {
            return system;
        }
    }
    return nullptr;
}

void PhysicsSystem::Register(Rigidbody& body)
{
    m_bodies.push_back(&body);
}

void PhysicsSystem::Unregister(Rigidbody& body)
{
    std::erase(m_bodies, &body);
}

void PhysicsSystem::Register(Collider& collider)
{
    m_colliders.push_back(&collider);
}

void PhysicsSystem::Unregister(Collider& collider)
{
    std::erase(m_colliders, &collider);
}

void PhysicsSystem::FixedStep(World&, float fixedDeltaTime)
{
    const auto start = std::chrono::steady_clock::now();
    // Game code that moved a transform teleports its body or static collider.
    for (Rigidbody* body : m_bodies)
    {
        body->SyncTransform();
    }
    for (Collider* collider : m_colliders)
    {
        Transform& t = collider->GetTransform();
        // Colliders on a body are skipped here, as they move with it.
        if (collider->m_body == nullptr && t.ChangeCount() != collider->m_syncedChange)
        {
            m_physics.SetStaticPose(collider->m_id, {t.Position(), t.Rotation()});
            collider->m_syncedChange = t.ChangeCount();
        }
    }

    // Contacts are raised inside the step, after BeforeContacts has written the new poses back.
    m_physics.Step(fixedDeltaTime);
    // The time covers the transform sync and the contact callbacks as well as the solver.
    m_lastStepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Folds the poses and velocities of the enabled bodies into one number. Bodies are taken in
// registration order, so the same states registered in another order will generally give a
// different hash.
uint64_t PhysicsSystem::BodyStateHash() const
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float f)
    {
        // Works on the bit pattern, lowest byte first, so even 0.0 and -0.0 are mixed in
        // differently.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            hash = (hash ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        }
    };
    for (const Rigidbody* body : m_bodies)
    {
        if (!m_physics.IsBodyEnabled(body->m_id))
        {
            continue;
        }
        const Pose pose = m_physics.GetPose(body->m_id);
        const Vector3 v = m_physics.Velocity(body->m_id);
        const Vector3 w = m_physics.AngularVelocity(body->m_id);
        for (float f : {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x, pose.rotation.y,
                        pose.rotation.z, pose.rotation.w, v.x, v.y, v.z, w.x, w.y, w.z})
        {
            mix(f);
        }
    }
    return hash;
}

// Runs inside the step, so that contact callbacks see transforms matching the new poses.
void PhysicsSystem::BeforeContacts()
{
    for (Rigidbody* body : m_bodies)
    {
        if (!m_physics.IsBodyEnabled(body->m_id))
        {
            continue;
        }
        const Pose pose = m_physics.GetPose(body->m_id);
        Transform& t = body->GetTransform();
        t.SetPositionAndRotation(pose.position, pose.rotation);
        // Setting the pose changes the count; recording it keeps the next FixedStep from taking
        // this write for a move by game code.
        body->m_syncedChange = t.ChangeCount();
    }
}

void PhysicsSystem::LateFrame(World& world)
{
    if (!m_interpolate)
    {
        return;
    }
    const float alpha = world.Clock().interpolation;
    for (Rigidbody* body : m_bodies)
    {
        Transform& t = body->GetTransform();
        // A differing count means game code moved the transform after the last sync; that pose is
        // left for the next step to pick up.
        if (!m_physics.IsBodyEnabled(body->m_id) || m_physics.IsSleeping(body->m_id) ||
            t.ChangeCount() != body->m_syncedChange)
        {
            continue;
        }
        const Pose drawn = m_physics.InterpolatedPose(body->m_id, alpha);
        // Nothing would be drawn differently, so there is nothing to restore later either.
        if (drawn == m_physics.GetPose(body->m_id))
        {
            continue;
        }
        // Local values are saved so that EndOfFrame can put back the stored numbers without
        // converting through the parent.
        body->m_restoreLocalPosition = t.LocalPosition();
        body->m_restoreLocalRotation = t.LocalRotation();
        t.SetPositionAndRotation(drawn.position, drawn.rotation);
        body->m_drawnChange = t.ChangeCount();
        body->m_drawnInterpolated = true;
    }
}

// Has to run before the next FixedStep; otherwise the drawn pose would count as a move and
// teleport the body.
void PhysicsSystem::EndOfFrame(World&)
{
    for (Rigidbody* body : m_bodies)
    {
        if (!body->m_drawnInterpolated)
        {
            continue;
        }
        body->m_drawnInterpolated = false;
        Transform& t = body->GetTransform();
        // Something moved the transform after LateFrame. The new pose stays, and as m_syncedChange
        // still holds the older count, the next step treats it as a move.
        if (t.ChangeCount() != body->m_drawnChange)
        {
            continue;
        }
        t.SetLocalPosition(body->m_restoreLocalPosition);
        t.SetLocalRotation(body->m_restoreLocalRotation);
        body->m_syncedChange = t.ChangeCount();
    }
}

void PhysicsSystem::OnContact(ContactEventType type, const ContactPair& pair)
{
    Deliver(type, pair, true);
    // Callbacks on side A may have destroyed either collider, so both are checked before side B
    // hears of the contact.
    if (m_physics.IsValid(pair.colliderA) && m_physics.IsValid(pair.colliderB))
    {
        Deliver(type, pair, false);
    }
}

// Raises the notification on the receiving collider's object and, when the collider sits on a
// child, on its rigid body's object too.
void PhysicsSystem::Deliver(ContactEventType type, const ContactPair& pair, bool sideA)
{
    // The user data is the component pointer that Collider::Create stored.
    auto* self = static_cast<Collider*>(m_physics.UserData(sideA ? pair.colliderA : pair.colliderB));
    auto* other = static_cast<Collider*>(m_physics.UserData(sideA ? pair.colliderB : pair.colliderA));
    if (self == nullptr || other == nullptr)
    {
        return;
    }
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->AttachedRigidbody();
    collision.gameObject = &other->GetGameObject();
    // The pair's values are given for side A. An impulse of (0, 5, 0) reaches side B as (0, -5,
    // 0).
    collision.impulse = sideA ? pair.impulse : -pair.impulse;
    collision.relativeVelocity = sideA ? pair.relativeVelocity : -pair.relativeVelocity;
    if (sideA)
    {
        collision.contacts = pair.points;
    }
    else
    {
        // A reused buffer holds the flipped copy. contacts only views it, and the next delivery to
        // a side B overwrites it.
        m_flipped.assign(pair.points.begin(), pair.points.end());
        for (ContactPoint& p : m_flipped)
        {
            p.normal = -p.normal;
        }
        collision.contacts = m_flipped;
    }

    m_receivers.clear();
    GameObject& object = self->GetGameObject();
    for (const auto& c : object.Components())
    {
        m_receivers.push_back(c.get());
    }
    Rigidbody* body = self->AttachedRigidbody();
    // Without the object comparison, a collider on the body's own object would notify its
    // components twice.
    if (body != nullptr && &body->GetGameObject() != &object)
    {
        for (const auto& c : body->GetGameObject().Components())
        {
            m_receivers.push_back(c.get());
        }
    }
    const ColliderId a = pair.colliderA;
    const ColliderId b = pair.colliderB;
    // Receivers are collected first; a callback may add components (they join from the next
    // step) or destroy things (then the rest of this pair is skipped).
    const size_t count = m_receivers.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (!m_physics.IsColliderEnabled(a) || !m_physics.IsColliderEnabled(b))
        {
            return;
        }
        Component* c = m_receivers[i];
        // Checked right before the call, since an earlier receiver may have disabled this one or
        // begun destroying it.
        if (c->IsDestroying() || !c->IsActiveAndEnabled())
        {
            continue;
        }
        switch (type)
        {
        case ContactEventType::TriggerEnter:
            c->OnTriggerEnter(*other);
            break;
        case ContactEventType::TriggerStay:
            c->OnTriggerStay(*other);
            break;
        case ContactEventType::TriggerExit:
            c->OnTriggerExit(*other);
            break;
        case ContactEventType::CollisionEnter:
            c->OnCollisionEnter(collision);
            break;
        case ContactEventType::CollisionStay:
            c->OnCollisionStay(collision);
            break;
        case ContactEventType::CollisionExit:
            c->OnCollisionExit(collision);
            break;
        case ContactEventType::NumTypes:
            break;
        }
    }
}

} // namespace tw
