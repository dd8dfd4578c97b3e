#pragma once

// Internal to the Bullet backend of PhysicsWorld: the records behind the handles, the hooks into
// Bullet's step and the Impl that PhysicsWorld.cpp and its PhysicsWorld*.cpp companions share
// (world and step; bodies; colliders; joints; contacts and materials; queries). Nothing outside
// platform/physics includes it.

#include "platform/core/SlotMap.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>
#include <limits>
#include <memory>
#include <vector>

namespace tw
{

inline constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();
inline constexpr int KIND_BODY = 1;
inline constexpr int KIND_COLLIDER = 2;
// Manifold points closer than this count as touching (Bullet keeps points a little beyond contact).
inline constexpr float CONTACT_OFFSET = 0.01f;
// Below this tangential speed a contact point counts as sticking and uses static friction.
inline constexpr float STATIC_FRICTION_SPEED = 0.05f;
inline constexpr float MIN_SIZE = 1e-4f;
inline constexpr float DEFAULT_DT = 1.0f / 60.0f;
inline constexpr float MAX_RAY_DISTANCE = 1e6f;

// Bullet's contact-added hook: smooths contacts on the inner edges of static meshes.
bool EdgeFixContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* obj0, int partId0, int index0,
                         const btCollisionObjectWrapper* obj1, int partId1, int index1);

struct BodyRecord
{
    std::unique_ptr<btRigidBody> rigidBody;
    std::unique_ptr<btCompoundShape> compound;
    // Solid colliders in the order of the body shape's children; triggers follow the body.
    std::vector<uint32_t> solids;
    std::vector<uint32_t> triggers;
    std::vector<uint32_t> joints;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;
    uint32_t constraints = FREEZE_NONE;
    bool useGravity = true;
    bool kinematic = false;
    bool continuous = true;
    bool enabled = true;
    bool inWorld = false;
    int layer = 0;
    btTransform previous = btTransform::getIdentity();
    bool hasTarget = false;
    btTransform target = btTransform::getIdentity();
    void* userData = nullptr;
};

struct ColliderRecord
{
    BodyId body;
    ColliderShape shape = ColliderShape::Sphere;
    btTransform localTransform = btTransform::getIdentity();
    btVector3 center{0, 0, 0};
    bool isTrigger = false;
    int layer = 0;
    bool enabled = true;
    bool inWorld = false;
    PhysicsMaterial material;
    void* userData = nullptr;
    std::unique_ptr<btCollisionShape> btShape;
    // Own collision object: colliders without a body and triggers.
    std::unique_ptr<btCollisionObject> object;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
};

struct JointRecord
{
    std::unique_ptr<btTypedConstraint> constraint;
    BodyId body;
    BodyId connected;
    bool hinge = false;
    bool inWorld = false;
};

// Frees a record's slot: its Bullet objects go, and every id of it reads as stale from now on.
template <typename Id, typename T> void FreeSlot(SlotMap<Id, T>& slots, uint32_t index)
{
    slots.At(index) = T{};
    slots.Erase(slots.IdAt(index));
}

// Hooks Bullet's step where we need it: materials before the solver, the angular velocity cap
// before integration.
class TwDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    TwDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* configuration, PhysicsWorld::Impl& impl)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_owner(impl)
    {
        m_predictiveManifolds.reserve(256);
    }

    void solveConstraints(btContactSolverInfo& solverInfo) override;
    void integrateTransforms(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    PhysicsWorld::Impl& m_owner;
};

// Bullet's contact pools, filled at start-up and resident for the whole run (880 bytes a
// manifold). Its default of 4096 of each is far more than the game can need: the busiest shipped
// level peaks at under 200 manifolds, and all 128 pool balls settling in one dense pile (the
// pile of bench_physics) need between 768 and 1024, one collision algorithm each. A pool that
// runs dry falls back to the heap mid-step, so the margin stays at twice the pile.
inline constexpr int CONTACT_POOL_SIZE = 2048;

inline btDefaultCollisionConstructionInfo ContactPoolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = CONTACT_POOL_SIZE;
    return info;
}

struct PhysicsWorld::Impl
{
    btDefaultCollisionConfiguration configuration{ContactPoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TwDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration, *this};
    btEmptyShape emptyShape;

    SlotMap<BodyId, BodyRecord> bodies;
    SlotMap<ColliderId, ColliderRecord> colliders;
    SlotMap<JointId, JointRecord> joints;

    uint32_t layerMasks[NUM_PHYSICS_LAYERS];
    float lastDt = DEFAULT_DT;
    uint64_t stepCount = 0;
    bool inStep = false;
    bool killPlaneEnabled = false;
    float killPlaneY = 0.0f;
    std::vector<BodyId> belowKillPlane;
    PhysicsContactListener* listener = nullptr;

    struct RawPoint
    {
        uint32_t a;
        uint32_t b;
        bool trigger;
        ContactPoint point;
        Vector3 relativeVelocity;
    };
    std::vector<RawPoint> rawPoints;
    struct SortKey
    {
        uint64_t key;
        uint32_t index;
    };
    std::vector<SortKey> sortKeys;
    std::vector<ContactPair> pairs;
    std::vector<ContactPair> previousPairs;
    std::vector<ContactPoint> points;
    std::vector<ContactPoint> previousPoints;
    std::vector<std::pair<size_t, size_t>> pairRanges;
    Impl();

    ~Impl();
    BodyId BodyHandle(uint32_t index) const { return bodies.IdAt(index); }
    ColliderId ColliderHandle(uint32_t index) const { return colliders.IdAt(index); }

    // ---- layers -------------------------------------------------------------------------------
    static int ValidLayer(int layer);
    int Group(int layer) const { return static_cast<int>(1u << layer); }
    int Mask(int layer) const { return static_cast<int>(layerMasks[layer]); }

    // ---- bodies -------------------------------------------------------------------------------
    void AddBodyToWorld(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    void ApplyGravityFlag(BodyRecord& b);
    void ApplyMassProps(BodyRecord& b);
    void ApplyFactors(BodyRecord& b);
    void ApplyDamping(BodyRecord& b);
    void ApplyContinuous(BodyRecord& b);
    void RebuildBodyShape(uint32_t bodyIndex);

    // ---- colliders ----------------------------------------------------------------------------
    std::unique_ptr<btCollisionShape> MakeShape(ColliderRecord& c, const ColliderDesc& d, bool movingBody);
    btTransform ColliderWorldTransform(const ColliderRecord& c) const;
    void AddColliderObjectToWorld(ColliderRecord& c);
    void RemoveColliderObjectFromWorld(ColliderRecord& c);
    void SetUpColliderObject(uint32_t index);
    void DetachFromBody(uint32_t index);
    void Attach(uint32_t index);
    uint32_t ColliderOf(const btCollisionObject* object, int childIndex) const;
    bool ColliderLive(ColliderId id) const;
    void SyncTriggers(const BodyRecord& b);

    // ---- joints -------------------------------------------------------------------------------
    void AddJointToWorld(JointRecord& j);
    void RemoveJointFromWorld(JointRecord& j);
    void RefreshJoints(const BodyRecord& b);
    JointId AddJoint(std::unique_ptr<btTypedConstraint> constraint, BodyId body, BodyId connected,
                     bool hinge);
    void DestroyJointAt(uint32_t index);

    // ---- step hooks ---------------------------------------------------------------------------
    const PhysicsMaterial* MaterialOf(uint32_t collider) const;
    bool IsCompoundObject(const btCollisionObject* object) const;
    static btVector3 RelativeVelocity(const btRigidBody* r0, const btRigidBody* r1,
                                      const btManifoldPoint& cp);
    void ApplyMaterials(btPersistentManifold& m, bool predictive);
    void ApplyMaterials(btAlignedObjectArray<btPersistentManifold*>& predictive);
    void ClampAngularVelocities(btAlignedObjectArray<btRigidBody*>& nonStatic);

    // ---- contacts -----------------------------------------------------------------------------
    void GatherContacts();
    static bool KeyLess(const ContactPair& x, const ContactPair& y);
    void Raise(ContactEventType type, const ContactPair& pair);
    void DispatchContacts();
};

} // namespace tw
