#pragma once

#include "platform/math/Bounds.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <span>
#include <vector>

namespace tw
{

// The rigid-body world: bodies, colliders, materials, joints, layers, contacts and ray casts.
//
// Time: the caller steps the world itself, normally once per fixed step of 1/60 s. Step(dt) runs
// exactly one simulation step of dt, then raises the contact events of that step (see
// PhysicsContactListener) before it returns. Forces added before a Step act during it and are then
// cleared; velocity changes and impulses apply at once.
//
// Handles: every Create* returns a handle that stays valid until the matching Destroy* (destroying a
// body also destroys its colliders and the joints that use it). Calls on a stale or none handle
// do nothing and read as zero, none or false. Nothing here throws; bad values (negative sizes, a
// dynamic body without mass, a mesh collider without a mesh) are logged as errors and replaced by a
// sane value.
//
// Threads: main thread only. Not re-entrant: Step must not be called from a contact handler.
class PhysicsWorld
{
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(const Vector3& gravity);
    Vector3 Gravity() const;

    void Step(float dt);
    uint64_t StepCount() const;

    // The listener must outlive the world or be reset to null first.
    void SetContactListener(PhysicsContactListener* listener);
    // The touching pairs of the last step, sorted by (A, B). Valid until the next Step.
    std::span<const ContactPair> Contacts() const;

    // Layers 0 to 31; every pair collides until told otherwise. Applies at once, also to bodies and
    // colliders that already exist.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that `layer` collides with, as a bit mask.
    uint32_t LayerCollisionMask(int layer) const;

    // After each step, the enabled dynamic bodies whose centre is below `y` are listed in
    // BodiesBelowKillPlane until the next step.
    void SetKillPlane(float y);
    void ClearKillPlane();
    std::span<const BodyId> BodiesBelowKillPlane() const;

    // Bodies.
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    // A disabled body takes no part in the simulation, queries or contacts; it keeps its state.
    void SetBodyEnabled(BodyId body, bool enabled);
    bool IsBodyEnabled(BodyId body) const;

    void SetMass(BodyId body, float mass);
    float Mass(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    float Drag(BodyId body) const;
    void SetAngularDrag(BodyId body, float angularDrag);
    float AngularDrag(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    bool UsesGravity(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    bool IsKinematic(BodyId body) const;
    void SetMaxAngularVelocity(BodyId body, float radiansPerSecond);
    float MaxAngularVelocity(BodyId body) const;
    void SetConstraints(BodyId body, uint32_t constraints);
    uint32_t Constraints(BodyId body) const;
    void SetContinuousCollision(BodyId body, bool enabled);

    void SetVelocity(BodyId body, const Vector3& velocity);
    Vector3 Velocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const Vector3& radiansPerSecond);
    Vector3 AngularVelocity(BodyId body) const;

    void Sleep(BodyId body);
    void WakeUp(BodyId body);
    bool IsSleeping(BodyId body) const;

    // World-space force at the centre of mass. Forces wake the body; kinematic bodies ignore them.
    void AddForce(BodyId body, const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(BodyId body, const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(BodyId body, const Vector3& localTorque, ForceMode mode = ForceMode::Force);

    // Teleports the body (velocities kept).
    void SetPose(BodyId body, const Pose& pose);
    Pose GetPose(BodyId body) const;
    // The pose between the one before the last step (alpha 0) and the current one (alpha 1).
    Pose InterpolatedPose(BodyId body, float alpha) const;
    // Kinematic bodies arrive there at the end of the next step, pushing what is in the way;
    // dynamic bodies are teleported.
    void MovePosition(BodyId body, const Vector3& position);
    void MoveRotation(BodyId body, const Quaternion& rotation);

    void SetUserData(BodyId body, void* userData);
    void* UserData(BodyId body) const;

    // Colliders. A collider on a body moves with it; one without a body (BodyId{}) is static and can
    // be placed with SetStaticPose.
    ColliderId CreateCollider(BodyId body, const ColliderDesc& desc, const PhysicsMaterial& material = {});
    void DestroyCollider(ColliderId collider);
    // Makes room for `count` more colliders than exist now, so creating them allocates no handle
    // slots (a pool of objects whose colliders come and go does this once it knows its size).
    void ReserveColliders(int count);
    bool IsValid(ColliderId collider) const;
    // Replaces the geometry (shape, sizes, mesh, local pose, trigger flag, layer); the handle, the
    // material and the user data stay.
    void UpdateCollider(ColliderId collider, const ColliderDesc& desc);
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool IsColliderEnabled(ColliderId collider) const;
    BodyId ColliderBody(ColliderId collider) const;
    // Takes effect from the next step on, also for contacts that already touch.
    void SetMaterial(ColliderId collider, const PhysicsMaterial& material);
    PhysicsMaterial Material(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool isTrigger);
    bool IsTrigger(ColliderId collider) const;
    void SetLayer(ColliderId collider, int layer);
    int Layer(ColliderId collider) const;
    void SetStaticPose(ColliderId collider, const Pose& pose);
    // Axis-aligned world bounds of the collider's shape.
    Bounds ColliderBounds(ColliderId collider) const;
    void SetUserData(ColliderId collider, void* userData);
    void* UserData(ColliderId collider) const;

    // Joints. `body` must be a dynamic body; the connected body may be none (the world).
    JointId CreateHingeJoint(BodyId body, const HingeJointDesc& desc);
    JointId CreateConfigurableJoint(BodyId body, const ConfigurableJointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsValid(JointId joint) const;
    // Current hinge angle in degrees (0 at creation, positive about +axis).
    float HingeAngle(JointId joint) const;
    // Current offset of a configurable joint's body from where it started, along the joint's x axis.
    float JointLinearOffset(JointId joint) const;

    // Ray casts. `direction` need not be unit length. Hits on colliders whose layer is not in
    // `layerMask` are skipped, and so are triggers unless `triggers` is Collide. A ray that starts
    // inside a shape does not hit that shape.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = ALL_LAYERS,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
    // Replaces the contents of `hits` with every hit, nearest first; returns their number. Reuses
    // the vector's storage.
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                   std::vector<RaycastHit>& hits, uint32_t layerMask = ALL_LAYERS,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace tw
