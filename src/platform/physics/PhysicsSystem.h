#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include <vector>

namespace tw
{

class Collider;
class Component;
class Rigidbody;
class World;

// Connects the scene objects to a PhysicsWorld. Created once per World (it registers itself with
// the world's fixed step and is found again with For). In every fixed step, after the components'
// FixedUpdate: transforms moved by game code since the last step are pushed to their bodies and
// static colliders, the world steps once, dynamic bodies write their poses back to their
// transforms, then the contact notifications go to the components of both objects of every pair
// (OnTrigger*/OnCollision*), pairs in the world's deterministic order. A notification may destroy
// or deactivate objects; the remaining notifications of that pair are then skipped. Destroy the
// system before its world; components still alive then simply stop simulating.
//
// Drawing between steps: fixed steps rarely line up with frames, so bodies would be drawn where
// the last step left them and move in uneven jumps. In LateFrame (after the late updates) the
// system moves the transform of every awake, enabled body to its pose interpolated between the
// last two steps by the clock's `interpolation`, so the UI and the render pass that follow see
// smooth motion, one fixed step behind the simulation. In EndOfFrame it puts the true pose back
// (exactly, as local values) and marks it as its own, so the next step neither sees a move by game
// code nor loses a bit of the simulation: Update, FixedUpdate and every script outside the draw
// see true poses. A transform that something else moved between the two is left as it was moved
// and, like any move by game code, teleports its body at the next step. Bodies whose transform
// game code moved since the last step are drawn where the game put them.
// SetInterpolation(false) draws the true poses.
class PhysicsSystem : public WorldSystem, private PhysicsContactListener
{
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system of `world`, or null when none was created.
    static PhysicsSystem* For(const World& world);

    PhysicsWorld& Physics() { return m_physics; }
    World& GetWorld() { return m_world; }

    void FixedStep(World& world, float fixedDeltaTime) override;
    void LateFrame(World& world) override;
    void EndOfFrame(World& world) override;

    // Wall-clock seconds the last fixed step took (syncing, stepping and the contact notifications).
    double LastStepSeconds() const { return m_lastStepSeconds; }
    // FNV-1a hash of the exact bits of every enabled body's pose and velocities, bodies in the
    // order they registered. Two runs of the same level with the same input give the same hash
    // after the same step on every build of the game; determinism tests compare it.
    uint64_t BodyStateHash() const;

    void SetInterpolation(bool interpolate) { m_interpolate = interpolate; }
    bool Interpolation() const { return m_interpolate; }

    // Used by the components.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);

private:
    void BeforeContacts() override;
    void OnContact(ContactEventType type, const ContactPair& pair) override;
    void Deliver(ContactEventType type, const ContactPair& pair, bool sideA);

    World& m_world;
    PhysicsWorld m_physics;
    std::vector<Rigidbody*> m_bodies;
    std::vector<Collider*> m_colliders;
    std::vector<ContactPoint> m_flipped;
    std::vector<Component*> m_receivers;
    bool m_interpolate = true;
    double m_lastStepSeconds = 0.0;
};

} // namespace tw
