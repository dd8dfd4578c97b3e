#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <span>

namespace tw
{

// Opaque, generation-checked handles into a PhysicsWorld. A handle stays valid until the thing it
// names is removed; after that every query on it reads as none (false, zero or an empty result),
// even when its slot has been reused. A default-constructed handle is none.
struct BodyId
{
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

struct ColliderId
{
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const ColliderId&) const = default;
    constexpr auto operator<=>(const ColliderId&) const = default;
};

struct JointId
{
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const JointId&) const = default;
};

constexpr int NUM_PHYSICS_LAYERS = 32;

// How AddForce and AddTorque interpret their vector. Force and Acceleration act over the next step
// (Acceleration ignores the mass, or the inertia for torques); Impulse and VelocityChange change the
// velocity at once (VelocityChange ignores the mass or inertia).
enum class ForceMode
{
    Force,
    Acceleration,
    Impulse,
    VelocityChange,
    NumModes
};

// Per-axis freezing of a body, in world axes.
enum RigidbodyConstraints : uint32_t
{
    FREEZE_NONE = 0,
    FREEZE_POSITION_X = 1u << 1,
    FREEZE_POSITION_Y = 1u << 2,
    FREEZE_POSITION_Z = 1u << 3,
    FREEZE_ROTATION_X = 1u << 4,
    FREEZE_ROTATION_Y = 1u << 5,
    FREEZE_ROTATION_Z = 1u << 6,
    FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
    FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
    FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION
};

struct Pose
{
    Vector3 position;
    Quaternion rotation;
    constexpr bool operator==(const Pose&) const = default;
};

struct BodyDesc
{
    Pose pose;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Radians per second; the engine default keeps spinning parts from exploding.
    float maxAngularVelocity = 7.0f;
    uint32_t constraints = FREEZE_NONE;
    // Swept-sphere continuous collision, so fast small balls do not tunnel through thin walls.
    bool continuousCollision = true;
};

enum class CapsuleDirection
{
    XAxis,
    YAxis,
    ZAxis,
    NumDirections
};

enum class ColliderShape
{
    Sphere,
    Capsule,
    Box,
    Mesh,
    NumShapes
};

// A triangle mesh given as vertex positions and three indices per triangle. The world copies it.
struct MeshData
{
    std::span<const Vector3> vertices;
    std::span<const uint32_t> indices;
};

// Geometry of one collider. Sizes are in world units (callers fold in the object's scale). For a
// collider on a body, `localPose` places it relative to the body; for a collider without a body it
// is the collider's pose in the world.
struct ColliderDesc
{
    ColliderShape shape = ColliderShape::Sphere;
    Pose localPose;
    Vector3 center;
    float radius = 0.5f;
    // Capsule: total height, caps included, along `direction`.
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::YAxis;
    Vector3 size = Vector3::One();
    MeshData mesh;
    // Mesh: a convex hull of the vertices (required on moving bodies) or the exact triangles.
    bool convex = false;
    bool isTrigger = false;
    int layer = 0;
};

struct ContactPoint
{
    Vector3 point;
    // Points from collider B towards collider A: the direction that pushes A out of B.
    Vector3 normal;
    // Negative while the two overlap.
    float separation = 0.0f;
    float impulse = 0.0f;
};

// One touching pair after a step. A is always the collider with the lower handle.
struct ContactPair
{
    ColliderId colliderA;
    ColliderId colliderB;
    BodyId bodyA;
    BodyId bodyB;
    bool isTrigger = false;
    // Empty for triggers. Valid until the next Step.
    std::span<const ContactPoint> points;
    // Sum of the impulses the solver applied to A this step (zero for triggers).
    Vector3 impulse;
    // Velocity of A relative to B at the first contact point.
    Vector3 relativeVelocity;
};

enum class ContactEventType
{
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit,
    NumTypes
};

// Receives the contact events of a PhysicsWorld. Called from PhysicsWorld::Step, after the
// simulation step, once per pair and step, pairs in ascending (A, B) order; the one exception is a
// trigger pair's first step, which raises TriggerEnter and then TriggerStay (a trigger's occupant
// stays in every step in which it overlaps, entering in the first). A handler may remove or
// disable bodies and colliders (events for pairs whose colliders are gone are then skipped) but must
// not call Step. Removing or disabling a collider ends its pairs without an exit event.
class PhysicsContactListener
{
public:
    virtual ~PhysicsContactListener() = default;
    // Called once per step after the simulation and before the first OnContact of that step, so
    // the listener can publish the new poses that contact handlers will read.
    virtual void BeforeContacts() {}
    virtual void OnContact(ContactEventType type, const ContactPair& pair) = 0;
};

struct RaycastHit
{
    ColliderId collider;
    BodyId body;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

enum class QueryTriggerInteraction
{
    Ignore,
    Collide,
    NumModes
};

constexpr uint32_t ALL_LAYERS = 0xffffffffu;

} // namespace tw

namespace tw
{

// A hinge turning `body` about `axis` through `anchor` (both in the body's frame), against the
// world or a connected body. The angle is 0 in the pose the joint was created in and grows with
// rotation about +axis; limits are in degrees.
struct HingeJointDesc
{
    BodyId connectedBody;
    Vector3 anchor;
    Vector3 axis = Vector3::Right();
    bool useLimits = false;
    float minDegrees = 0.0f;
    float maxDegrees = 0.0f;
};

enum class JointMotion
{
    Locked,
    Limited,
    Free,
    NumMotions
};

// A joint with one motion setting per axis of its frame: x along `axis`, y along `secondaryAxis`
// (made orthogonal to x) and z along their cross product, all in the body's frame and centred on
// `anchor`. Limited linear axes move within ±linearLimit of where the joint was created; limited
// angular axes within their degree limits (y and z use ±limit).
struct ConfigurableJointDesc
{
    BodyId connectedBody;
    Vector3 anchor;
    Vector3 axis = Vector3::Right();
    Vector3 secondaryAxis = Vector3::Up();
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    float linearLimit = 0.0f;
    float lowAngularXLimitDegrees = 0.0f;
    float highAngularXLimitDegrees = 0.0f;
    float angularYLimitDegrees = 0.0f;
    float angularZLimitDegrees = 0.0f;
};

} // namespace tw

namespace tw
{

// Makes the physics content known to the engine, once at start-up (later calls do nothing): the
// component types Rigidbody, SphereCollider, BoxCollider, CapsuleCollider, MeshCollider,
// HingeJoint and ConfigurableJoint with the enumerations their fields use, and the loader of
// physics material assets. A physics material file (.physicMaterial.json) is
//   {"dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0,
//    "frictionCombine": "Average", "bounceCombine": "Maximum"}
// with every key optional (the defaults of PhysicsMaterial); a bad or unknown key is logged as
// "path: what is wrong" and skipped.
void RegisterPhysicsTypes();

} // namespace tw
