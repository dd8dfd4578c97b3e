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
// its handles first.

#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsAllocator.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <limits>

namespace tw
{

namespace
{

constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();
constexpr int KIND_BODY = 1;
constexpr int KIND_COLLIDER = 2;
// Manifold points closer than this count as touching (Bullet keeps points a little beyond contact).
constexpr float CONTACT_OFFSET = 0.01f;
// Below this tangential speed a contact point counts as sticking and uses static friction.
constexpr float STATIC_FRICTION_SPEED = 0.05f;
constexpr float MIN_SIZE = 1e-4f;
constexpr float DEFAULT_DT = 1.0f / 60.0f;
constexpr float MAX_RAY_DISTANCE = 1e6f;

btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform ToBt(const Pose& p)
{
    return btTransform(ToBt(p.rotation.Normalized()), ToBt(p.position));
}
Pose FromBt(const btTransform& t)
{
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

bool IsIdentity(const btTransform& t)
{
    return t.getOrigin().fuzzyZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

// Bullet's damping scales velocity by (1 - d)^dt; ours divides it by (1 + drag * dt) per step.
float BulletDamping(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f)
    {
        return 0.0f;
    }
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

void SwapSides(btManifoldPoint& cp)
{
    std::swap(cp.m_localPointA, cp.m_localPointB);
    std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
    cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
    std::swap(cp.m_partId0, cp.m_partId1);
    std::swap(cp.m_index0, cp.m_index1);
}

bool IsEdgeFixedTriangle(const btCollisionObjectWrapper* wrap)
{
    if (wrap->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE)
    {
        return false;
    }
    const btCollisionShape* root = wrap->getCollisionObject()->getCollisionShape();
    return root->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
           static_cast<const btBvhTriangleMeshShape*>(root)->getTriangleInfoMap() != nullptr;
}

// Smooths contacts on the inner edges of static meshes so balls roll over seams instead of
// bumping. Bullet's utility expects the triangle on side B, so points with the mesh on side A are
// flipped around it.
bool EdgeFixContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* obj0, int partId0, int index0,
                         const btCollisionObjectWrapper* obj1, int partId1, int index1)
{
    if (IsEdgeFixedTriangle(obj1))
    {
        btAdjustInternalEdgeContacts(cp, obj1, obj0, partId1, index1);
    }
    else if (IsEdgeFixedTriangle(obj0))
    {
        SwapSides(cp);
        btAdjustInternalEdgeContacts(cp, obj0, obj1, partId0, index0);
        SwapSides(cp);
    }
    return true;
}

template <typename T> struct Slots
{
    std::vector<T> items;
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeList;

    uint32_t Allocate()
    {
        uint32_t index;
        if (!freeList.empty())
        {
            index = freeList.back();
            freeList.pop_back();
        }
        else
        {
            index = static_cast<uint32_t>(items.size());
            items.emplace_back();
            generations.push_back(1);
        }
        items[index] = T{};
        items[index].alive = true;
        return index;
    }
    void Free(uint32_t index)
    {
        items[index] = T{};
        ++generations[index];
        if (generations[index] == 0)
        {
            generations[index] = 1;
        }
        freeList.push_back(index);
    }
    template <typename Id> T* Get(Id id) { return Live(id) ? &items[id.index] : nullptr; }
    template <typename Id> const T* Get(Id id) const { return Live(id) ? &items[id.index] : nullptr; }
    template <typename Id> bool Live(Id id) const
    {
        return id.index < items.size() && id.generation != 0 && generations[id.index] == id.generation &&
               items[id.index].alive;
    }
};

} // namespace

struct BodyRecord
{
    bool alive = false;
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
    bool alive = false;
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
    bool alive = false;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyId body;
    BodyId connected;
    bool hinge = false;
    bool inWorld = false;
};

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

struct PhysicsWorld::Impl
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TwDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration, *this};
    btEmptyShape emptyShape;

    Slots<BodyRecord> bodies;
    Slots<ColliderRecord> colliders;
    Slots<JointRecord> joints;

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

    Impl()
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

    ~Impl()
    {
        for (uint32_t i = 0; i < joints.items.size(); ++i)
        {
            if (joints.items[i].alive)
            {
                RemoveJointFromWorld(joints.items[i]);
            }
        }
        for (auto& c : colliders.items)
        {
            if (c.alive && c.inWorld)
            {
                world.removeCollisionObject(c.object.get());
            }
        }
        for (auto& b : bodies.items)
        {
            if (b.alive && b.inWorld)
            {
                world.removeRigidBody(b.rigidBody.get());
            }
        }
    }

    BodyId BodyHandle(uint32_t index) const { return {index, bodies.generations[index]}; }
    ColliderId ColliderHandle(uint32_t index) const { return {index, colliders.generations[index]}; }

    // ---- layers -------------------------------------------------------------------------------

    static int ValidLayer(int layer)
    {
        if (layer < 0 || layer >= NUM_PHYSICS_LAYERS)
        {
            Log::Error(Concat("physics: layer ", layer, " is outside 0 to 31; using 0"));
            return 0;
        }
        return layer;
    }

    int Group(int layer) const { return static_cast<int>(1u << layer); }
    int Mask(int layer) const { return static_cast<int>(layerMasks[layer]); }

    // ---- bodies -------------------------------------------------------------------------------

    void AddBodyToWorld(BodyRecord& b)
    {
        if (b.inWorld || !b.enabled)
        {
            return;
        }
        world.addRigidBody(b.rigidBody.get(), Group(b.layer), Mask(b.layer));
        if (b.kinematic)
        {
            b.rigidBody->forceActivationState(DISABLE_DEACTIVATION);
        }
        ApplyGravityFlag(b);
        b.inWorld = true;
    }

    void RemoveBodyFromWorld(BodyRecord& b)
    {
        if (!b.inWorld)
        {
            return;
        }
        world.removeRigidBody(b.rigidBody.get());
        b.inWorld = false;
    }

    void ApplyGravityFlag(BodyRecord& b)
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

    void ApplyMassProps(BodyRecord& b)
    {
        btRigidBody& rb = *b.rigidBody;
        if (b.kinematic)
        {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        else
        {
            btVector3 inertia(0, 0, 0);
            btCollisionShape* shape = rb.getCollisionShape();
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
        rb.updateInertiaTensor();
        ApplyFactors(b);
        ApplyContinuous(b);
    }

    void ApplyFactors(BodyRecord& b)
    {
        const uint32_t c = b.constraints;
        b.rigidBody->setLinearFactor(btVector3((c & FREEZE_POSITION_X) ? 0.0f : 1.0f,
                                               (c & FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                                               (c & FREEZE_POSITION_Z) ? 0.0f : 1.0f));
        b.rigidBody->setAngularFactor(btVector3((c & FREEZE_ROTATION_X) ? 0.0f : 1.0f,
                                                (c & FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
                                                (c & FREEZE_ROTATION_Z) ? 0.0f : 1.0f));
    }

    void ApplyDamping(BodyRecord& b)
    {
        b.rigidBody->setDamping(BulletDamping(b.drag, lastDt), BulletDamping(b.angularDrag, lastDt));
    }

    void ApplyContinuous(BodyRecord& b)
    {
        btRigidBody& rb = *b.rigidBody;
        btCollisionShape* shape = rb.getCollisionShape();
        if (!b.continuous || b.kinematic || shape == &emptyShape)
        {
            rb.setCcdMotionThreshold(0);
            rb.setCcdSweptSphereRadius(0);
            return;
        }
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float r = std::max(MIN_SIZE, std::min({half.x(), half.y(), half.z()}));
        rb.setCcdMotionThreshold(r);
        rb.setCcdSweptSphereRadius(r * 0.9f);
    }

    // Rebuilds the body's shape from its enabled solid colliders.
    void RebuildBodyShape(uint32_t bodyIndex)
    {
        BodyRecord& b = bodies.items[bodyIndex];
        const bool wasInWorld = b.inWorld;
        RemoveBodyFromWorld(b);
        b.solids.clear();
        b.layer = -1;
        for (uint32_t i = 0; i < colliders.items.size(); ++i)
        {
            const ColliderRecord& c = colliders.items[i];
            if (c.alive && c.body.index == bodyIndex && c.body.generation == bodies.generations[bodyIndex] &&
                c.enabled && !c.isTrigger)
            {
                b.solids.push_back(i);
            }
        }
        b.compound.reset();
        btCollisionShape* shape = &emptyShape;
        if (b.solids.size() == 1 && IsIdentity(colliders.items[b.solids[0]].localTransform))
        {
            shape = colliders.items[b.solids[0]].btShape.get();
        }
        else if (!b.solids.empty())
        {
            b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
            for (uint32_t ci : b.solids)
            {
                b.compound->addChildShape(colliders.items[ci].localTransform,
                                          colliders.items[ci].btShape.get());
            }
            shape = b.compound.get();
        }
        if (!b.solids.empty())
        {
            b.layer = colliders.items[b.solids[0]].layer;
        }
        else
        {
            b.layer = 0;
            for (uint32_t ti : b.triggers)
            {
                b.layer = colliders.items[ti].layer;
                break;
            }
        }
        b.rigidBody->setCollisionShape(shape);
        ApplyMassProps(b);
        if (wasInWorld || b.enabled)
        {
            AddBodyToWorld(b);
        }
    }

    // ---- colliders ----------------------------------------------------------------------------

    std::unique_ptr<btCollisionShape> MakeShape(ColliderRecord& c, const ColliderDesc& d, bool movingBody)
    {
        auto checkedRadius = [](float r, const char* what)
        {
            if (!(r >= 0.0f) || !std::isfinite(r))
            {
                Log::Error(Concat("physics: ", what, " radius ", r, " is not a size; using ",
                                  std::isfinite(r) ? std::fabs(r) : 0.5f));
                r = std::isfinite(r) ? std::fabs(r) : 0.5f;
            }
            return std::max(r, MIN_SIZE);
        };
        c.meshInterface.reset();
        c.edgeInfo.reset();
        c.meshVertices.clear();
        c.meshIndices.clear();
        switch (d.shape)
        {
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(checkedRadius(d.radius, "sphere collider"));
        case ColliderShape::Capsule:
        {
            const float r = checkedRadius(d.radius, "capsule collider");
            float h = d.height;
            if (!(h >= 0.0f) || !std::isfinite(h))
            {
                Log::Error(
                    Concat("physics: capsule collider height ", h, " is not a size; using ", 2.0f * r));
                h = 2.0f * r;
            }
            const float cylinder = std::max(0.0f, h - 2.0f * r);
            switch (d.direction)
            {
            case CapsuleDirection::XAxis:
                return std::make_unique<btCapsuleShapeX>(r, cylinder);
            case CapsuleDirection::ZAxis:
                return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            case CapsuleDirection::YAxis:
            case CapsuleDirection::NumDirections:
                break;
            }
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Box:
        {
            Vector3 size = d.size;
            if (!(size.x >= 0 && size.y >= 0 && size.z >= 0))
            {
                Log::Error(Concat("physics: box collider size (", size.x, ", ", size.y, ", ", size.z,
                                  ") is negative; using its absolute value"));
                size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
            }
            const btVector3 half(std::max(size.x * 0.5f, MIN_SIZE), std::max(size.y * 0.5f, MIN_SIZE),
                                 std::max(size.z * 0.5f, MIN_SIZE));
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
            return box;
        }
        case ColliderShape::Mesh:
        case ColliderShape::NumShapes:
            break;
        }

        // Mesh: copy the triangles that are valid.
        const size_t vertexCount = d.mesh.vertices.size();
        for (const Vector3& v : d.mesh.vertices)
        {
            c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
        }
        size_t dropped = d.mesh.indices.size() % 3;
        for (size_t t = 0; t + 2 < d.mesh.indices.size(); t += 3)
        {
            const uint32_t i0 = d.mesh.indices[t], i1 = d.mesh.indices[t + 1], i2 = d.mesh.indices[t + 2];
            if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            {
                dropped += 3;
                continue;
            }
            c.meshIndices.insert(c.meshIndices.end(), {int(i0), int(i1), int(i2)});
        }
        if (dropped > 0)
        {
            Log::Error(Concat("physics: mesh collider has ", dropped, " indices outside its ", vertexCount,
                              " vertices or an unfinished triangle; those triangles are left out"));
        }
        if (vertexCount == 0)
        {
            Log::Error("physics: mesh collider has no mesh; it collides with nothing");
            return std::make_unique<btEmptyShape>();
        }
        bool convex = d.convex;
        if (!convex && movingBody)
        {
            Log::Error(
                "physics: a concave mesh collider cannot move with a dynamic body; using its convex hull");
            convex = true;
        }
        if (convex)
        {
            auto hull = std::make_unique<btConvexHullShape>(
                c.meshVertices.data(), static_cast<int>(vertexCount), static_cast<int>(3 * sizeof(btScalar)));
            hull->optimizeConvexHull();
            c.meshVertices.clear();
            return hull;
        }
        if (c.meshIndices.empty())
        {
            Log::Error("physics: mesh collider has no triangles; it collides with nothing");
            return std::make_unique<btEmptyShape>();
        }
        c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(vertexCount), c.meshVertices.data(),
            static_cast<int>(3 * sizeof(btScalar)));
        auto mesh = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
        c.edgeInfo = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(mesh.get(), c.edgeInfo.get());
        return mesh;
    }

    btTransform ColliderWorldTransform(const ColliderRecord& c) const
    {
        if (const BodyRecord* b = bodies.Get(c.body))
        {
            return b->rigidBody->getWorldTransform() * c.localTransform;
        }
        return c.localTransform;
    }

    void AddColliderObjectToWorld(ColliderRecord& c)
    {
        if (c.object == nullptr || c.inWorld || !c.enabled)
        {
            return;
        }
        const BodyRecord* b = bodies.Get(c.body);
        if (b != nullptr && !b->enabled)
        {
            return;
        }
        c.object->setWorldTransform(ColliderWorldTransform(c));
        world.addCollisionObject(c.object.get(), Group(c.layer), Mask(c.layer));
        c.object->forceActivationState(b != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        c.inWorld = true;
    }

    void RemoveColliderObjectFromWorld(ColliderRecord& c)
    {
        if (c.object != nullptr && c.inWorld)
        {
            world.removeCollisionObject(c.object.get());
        }
        c.inWorld = false;
    }

    // Gives the collider its own collision object (no body, or a trigger) or none (solid on a body).
    void SetUpColliderObject(uint32_t index)
    {
        ColliderRecord& c = colliders.items[index];
        RemoveColliderObjectFromWorld(c);
        BodyRecord* b = bodies.Get(c.body);
        const bool own = b == nullptr || c.isTrigger;
        if (!own)
        {
            if (c.object != nullptr && b != nullptr)
            {
                c.object->setIgnoreCollisionCheck(b->rigidBody.get(), false);
            }
            c.object.reset();
            return;
        }
        if (c.object == nullptr)
        {
            c.object = std::make_unique<btCollisionObject>();
        }
        btCollisionObject& o = *c.object;
        o.setCollisionShape(c.btShape.get());
        o.setUserIndex(static_cast<int>(index));
        o.setUserIndex2(KIND_COLLIDER);
        int flags =
            b != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger)
        {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        if (c.edgeInfo != nullptr)
        {
            flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        }
        o.setCollisionFlags(flags);
        if (b != nullptr)
        {
            o.setIgnoreCollisionCheck(b->rigidBody.get(), true);
        }
        AddColliderObjectToWorld(c);
    }

    void DetachFromBody(uint32_t index)
    {
        ColliderRecord& c = colliders.items[index];
        if (BodyRecord* b = bodies.Get(c.body))
        {
            std::erase(b->triggers, index);
        }
    }

    // Places a collider on its body's shape or its own object after its shape or flags changed.
    void Attach(uint32_t index)
    {
        ColliderRecord& c = colliders.items[index];
        if (BodyRecord* b = bodies.Get(c.body))
        {
            std::erase(b->triggers, index);
            if (c.isTrigger)
            {
                b->triggers.push_back(index);
            }
            SetUpColliderObject(index);
            RebuildBodyShape(c.body.index);
        }
        else
        {
            SetUpColliderObject(index);
        }
    }

    uint32_t ColliderOf(const btCollisionObject* object, int childIndex) const
    {
        const int index = object->getUserIndex();
        if (index < 0)
        {
            return NONE;
        }
        if (object->getUserIndex2() == KIND_COLLIDER)
        {
            return static_cast<uint32_t>(index);
        }
        const BodyRecord& b = bodies.items[static_cast<size_t>(index)];
        if (b.solids.empty())
        {
            return NONE;
        }
        if (b.compound == nullptr)
        {
            return b.solids[0];
        }
        return childIndex >= 0 && static_cast<size_t>(childIndex) < b.solids.size()
                   ? b.solids[static_cast<size_t>(childIndex)]
                   : b.solids[0];
    }

    bool ColliderLive(ColliderId id) const
    {
        const ColliderRecord* c = colliders.Get(id);
        if (c == nullptr || !c->enabled)
        {
            return false;
        }
        const BodyRecord* b = bodies.Get(c->body);
        return c->body.IsNone() || (b != nullptr && b->enabled);
    }

    void SyncTriggers(const BodyRecord& b)
    {
        for (uint32_t ti : b.triggers)
        {
            ColliderRecord& c = colliders.items[ti];
            if (c.object != nullptr)
            {
                c.object->setWorldTransform(b.rigidBody->getWorldTransform() * c.localTransform);
            }
        }
    }

    // ---- joints -------------------------------------------------------------------------------

    void AddJointToWorld(JointRecord& j)
    {
        if (j.inWorld)
        {
            return;
        }
        const BodyRecord* a = bodies.Get(j.body);
        const BodyRecord* c = bodies.Get(j.connected);
        if (a == nullptr || !a->inWorld || (!j.connected.IsNone() && (c == nullptr || !c->inWorld)))
        {
            return;
        }
        world.addConstraint(j.constraint.get(), true);
        j.inWorld = true;
    }

    void RemoveJointFromWorld(JointRecord& j)
    {
        if (j.inWorld)
        {
            world.removeConstraint(j.constraint.get());
            j.inWorld = false;
        }
    }

    void RefreshJoints(const BodyRecord& b)
    {
        for (uint32_t ji : b.joints)
        {
            JointRecord& j = joints.items[ji];
            RemoveJointFromWorld(j);
            AddJointToWorld(j);
        }
    }

    void DestroyJointAt(uint32_t index)
    {
        JointRecord& j = joints.items[index];
        RemoveJointFromWorld(j);
        for (BodyId id : {j.body, j.connected})
        {
            if (BodyRecord* b = bodies.Get(id))
            {
                std::erase(b->joints, index);
            }
        }
        joints.Free(index);
    }

    // ---- step hooks ---------------------------------------------------------------------------

    const PhysicsMaterial* MaterialOf(uint32_t collider) const
    {
        return collider == NONE ? nullptr : &colliders.items[collider].material;
    }

    bool IsCompoundObject(const btCollisionObject* object) const
    {
        return object->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    }

    static btVector3 RelativeVelocity(const btRigidBody* r0, const btRigidBody* r1, const btManifoldPoint& cp)
    {
        btVector3 relative(0, 0, 0);
        if (r0 != nullptr)
        {
            relative += r0->getVelocityInLocalPoint(cp.getPositionWorldOnA() - r0->getCenterOfMassPosition());
        }
        if (r1 != nullptr)
        {
            relative -= r1->getVelocityInLocalPoint(cp.getPositionWorldOnB() - r1->getCenterOfMassPosition());
        }
        return relative;
    }

    // Predictive (continuous-collision) contacts keep Bullet's zero restitution so a ball does not
    // bounce off a wall it has not reached yet; they get our friction.
    void ApplyMaterials(btPersistentManifold& m, bool predictive)
    {
        const int n = m.getNumContacts();
        if (n == 0)
        {
            return;
        }
        const btCollisionObject* o0 = m.getBody0();
        const btCollisionObject* o1 = m.getBody1();
        const btRigidBody* r0 = btRigidBody::upcast(o0);
        const btRigidBody* r1 = btRigidBody::upcast(o1);
        const bool perPoint = IsCompoundObject(o0) || IsCompoundObject(o1);
        uint32_t c0 = NONE, c1 = NONE;
        CombinedMaterial combined;
        for (int p = 0; p < n; ++p)
        {
            btManifoldPoint& cp = m.getContactPoint(p);
            if (p == 0 || perPoint)
            {
                const uint32_t n0 = ColliderOf(o0, cp.m_index0);
                const uint32_t n1 = ColliderOf(o1, cp.m_index1);
                if (n0 == NONE || n1 == NONE)
                {
                    continue;
                }
                if (n0 != c0 || n1 != c1)
                {
                    c0 = n0;
                    c1 = n1;
                    combined =
                        CombinedMaterial::Of(colliders.items[c0].material, colliders.items[c1].material);
                }
            }
            else if (c0 == NONE)
            {
                continue;
            }
            float friction = combined.dynamicFriction;
            if (combined.staticFriction != combined.dynamicFriction)
            {
                const btVector3 relative = RelativeVelocity(r0, r1, cp);
                const btVector3 tangential =
                    relative - cp.m_normalWorldOnB * relative.dot(cp.m_normalWorldOnB);
                if (tangential.length2() < STATIC_FRICTION_SPEED * STATIC_FRICTION_SPEED)
                {
                    friction = combined.staticFriction;
                }
            }
            cp.m_combinedFriction = friction;
            if (!predictive)
            {
                cp.m_combinedRestitution = combined.bounciness;
            }
        }
    }

    void ApplyMaterials(btAlignedObjectArray<btPersistentManifold*>& predictive)
    {
        const int count = dispatcher.getNumManifolds();
        btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
        for (int i = 0; i < count; ++i)
        {
            ApplyMaterials(*manifolds[i], false);
        }
        for (int i = 0; i < predictive.size(); ++i)
        {
            ApplyMaterials(*predictive[i], true);
        }
    }

    void ClampAngularVelocities(btAlignedObjectArray<btRigidBody*>& nonStatic)
    {
        for (int i = 0; i < nonStatic.size(); ++i)
        {
            btRigidBody* rb = nonStatic[i];
            const int index = rb->getUserIndex();
            if (index < 0 || rb->isStaticOrKinematicObject() || !rb->isActive())
            {
                continue;
            }
            const float maxW = bodies.items[static_cast<size_t>(index)].maxAngularVelocity;
            const btVector3 w = rb->getAngularVelocity();
            const float sq = w.length2();
            if (sq > maxW * maxW)
            {
                rb->setAngularVelocity(w * (maxW / std::sqrt(sq)));
            }
        }
    }

    // ---- contacts -----------------------------------------------------------------------------

    void GatherContacts()
    {
        std::swap(pairs, previousPairs);
        std::swap(points, previousPoints);
        pairs.clear();
        points.clear();
        rawPoints.clear();
        sortKeys.clear();

        const int count = dispatcher.getNumManifolds();
        btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
        for (int i = 0; i < count; ++i)
        {
            const btPersistentManifold* m = manifolds[i];
            const int n = m->getNumContacts();
            if (n == 0)
            {
                continue;
            }
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
            const btRigidBody* r0 = btRigidBody::upcast(o0);
            const btRigidBody* r1 = btRigidBody::upcast(o1);
            const bool perPoint = IsCompoundObject(o0) || IsCompoundObject(o1);
            const float limit = trigger ? 0.0f : CONTACT_OFFSET;
            uint32_t a = NONE, b = NONE;
            Vector3 relative;
            for (int p = 0; p < n; ++p)
            {
                const btManifoldPoint& cp = m->getContactPoint(p);
                if (cp.getDistance() > limit)
                {
                    continue;
                }
                if (a == NONE || perPoint)
                {
                    a = ColliderOf(o0, cp.m_index0);
                    b = ColliderOf(o1, cp.m_index1);
                    if (a == NONE || b == NONE || a == b)
                    {
                        a = NONE;
                        continue;
                    }
                    relative = FromBt(RelativeVelocity(r0, r1, cp));
                }
                RawPoint raw{a, b, trigger, {}, relative};
                raw.point.normal = FromBt(cp.m_normalWorldOnB);
                if (!trigger)
                {
                    raw.point.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
                    raw.point.separation = cp.getDistance();
                    raw.point.impulse = cp.getAppliedImpulse();
                }
                if (a > b)
                {
                    std::swap(raw.a, raw.b);
                    raw.point.normal = -raw.point.normal;
                    raw.relativeVelocity = -raw.relativeVelocity;
                }
                const uint64_t key = (uint64_t(raw.a) << 33) | (uint64_t(raw.b) << 1) | (trigger ? 1u : 0u);
                sortKeys.push_back({key, static_cast<uint32_t>(rawPoints.size())});
                rawPoints.push_back(raw);
            }
        }

        // Ties keep manifold order, so the points of a pair come out the same way every run.
        std::sort(sortKeys.begin(), sortKeys.end(),
                  [](const SortKey& x, const SortKey& y)
                  { return x.key != y.key ? x.key < y.key : x.index < y.index; });

        // Points first, spans after: the points vector must not move once spans point into it.
        pairRanges.clear();
        size_t i = 0;
        while (i < sortKeys.size())
        {
            const RawPoint& first = rawPoints[sortKeys[i].index];
            ContactPair pair;
            pair.colliderA = ColliderHandle(first.a);
            pair.colliderB = ColliderHandle(first.b);
            pair.bodyA = colliders.items[first.a].body;
            pair.bodyB = colliders.items[first.b].body;
            pair.isTrigger = first.trigger;
            pair.relativeVelocity = first.relativeVelocity;
            const size_t begin = points.size();
            size_t j = i;
            for (; j < sortKeys.size() && sortKeys[j].key == sortKeys[i].key; ++j)
            {
                if (!first.trigger)
                {
                    const ContactPoint& point = rawPoints[sortKeys[j].index].point;
                    points.push_back(point);
                    pair.impulse += point.normal * point.impulse;
                }
            }
            pairs.push_back(pair);
            pairRanges.emplace_back(begin, points.size() - begin);
            i = j;
        }
        for (size_t p = 0; p < pairs.size(); ++p)
        {
            pairs[p].points =
                std::span<const ContactPoint>(points.data() + pairRanges[p].first, pairRanges[p].second);
        }
    }

    static bool KeyLess(const ContactPair& x, const ContactPair& y)
    {
        if (x.colliderA.index != y.colliderA.index)
        {
            return x.colliderA.index < y.colliderA.index;
        }
        if (x.colliderB.index != y.colliderB.index)
        {
            return x.colliderB.index < y.colliderB.index;
        }
        if (x.isTrigger != y.isTrigger)
        {
            return x.isTrigger < y.isTrigger;
        }
        if (x.colliderA.generation != y.colliderA.generation)
        {
            return x.colliderA.generation < y.colliderA.generation;
        }
        return x.colliderB.generation < y.colliderB.generation;
    }

    void Raise(ContactEventType type, const ContactPair& pair)
    {
        if (listener != nullptr && ColliderLive(pair.colliderA) && ColliderLive(pair.colliderB))
        {
            listener->OnContact(type, pair);
        }
    }

    void DispatchContacts()
    {
        if (listener == nullptr)
        {
            return;
        }
        size_t c = 0;
        size_t p = 0;
        // Indices, not iterators: the vectors do not change during dispatch, but stay defensive.
        while (c < pairs.size() || p < previousPairs.size())
        {
            if (p >= previousPairs.size() || (c < pairs.size() && KeyLess(pairs[c], previousPairs[p])))
            {
                const ContactPair& pair = pairs[c++];
                Raise(pair.isTrigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter,
                      pair);
                // A trigger's occupant stays in every step it overlaps, the first one included, so
                // in-volume forces act from the step the ball arrives.
                if (pair.isTrigger)
                {
                    Raise(ContactEventType::TriggerStay, pair);
                }
            }
            else if (c >= pairs.size() || KeyLess(previousPairs[p], pairs[c]))
            {
                ContactPair pair = previousPairs[p++];
                pair.points = {};
                pair.impulse = {};
                Raise(pair.isTrigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit, pair);
            }
            else
            {
                const ContactPair& pair = pairs[c++];
                ++p;
                Raise(pair.isTrigger ? ContactEventType::TriggerStay : ContactEventType::CollisionStay, pair);
            }
        }
    }
};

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
    for (BodyRecord& b : w.bodies.items)
    {
        if (!b.alive)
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
    for (uint32_t i = 0; i < w.bodies.items.size(); ++i)
    {
        BodyRecord& b = w.bodies.items[i];
        if (!b.alive)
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
    for (BodyRecord& b : w.bodies.items)
    {
        if (b.alive && b.inWorld)
        {
            w.RemoveBodyFromWorld(b);
            w.AddBodyToWorld(b);
            w.RefreshJoints(b);
        }
    }
    for (ColliderRecord& c : w.colliders.items)
    {
        if (c.alive && c.inWorld)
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

// ---- bodies ----------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc)
{
    Impl& w = *m_impl;
    const uint32_t index = w.bodies.Allocate();
    BodyRecord& b = w.bodies.items[index];
    b.mass = desc.mass;
    if (!desc.isKinematic && !(desc.mass > 0.0f && std::isfinite(desc.mass)))
    {
        Log::Error(Concat("physics: dynamic body mass ", desc.mass, " is not positive; using 1"));
        b.mass = 1.0f;
    }
    else if (desc.isKinematic && !(desc.mass > 0.0f))
    {
        b.mass = 1.0f;
    }
    b.drag = std::max(0.0f, desc.drag);
    b.angularDrag = std::max(0.0f, desc.angularDrag);
    b.maxAngularVelocity = std::max(0.0f, desc.maxAngularVelocity);
    b.constraints = desc.constraints;
    b.useGravity = desc.useGravity;
    b.kinematic = desc.isKinematic;
    b.continuous = desc.continuousCollision;
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &w.emptyShape, btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBt(desc.pose);
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b.rigidBody = std::make_unique<btRigidBody>(info);
    b.rigidBody->setUserIndex(static_cast<int>(index));
    b.rigidBody->setUserIndex2(KIND_BODY);
    b.rigidBody->setRestitution(0);
    b.rigidBody->setFriction(0.6f);
    b.previous = b.rigidBody->getWorldTransform();
    w.ApplyDamping(b);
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
    while (!b->joints.empty())
    {
        w.DestroyJointAt(b->joints.back());
    }
    w.RemoveBodyFromWorld(*b);
    for (uint32_t i = 0; i < w.colliders.items.size(); ++i)
    {
        ColliderRecord& c = w.colliders.items[i];
        if (c.alive && c.body == body)
        {
            w.RemoveColliderObjectFromWorld(c);
            w.colliders.Free(i);
        }
    }
    w.bodies.Free(body.index);
}

bool PhysicsWorld::IsValid(BodyId body) const
{
    return m_impl->bodies.Live(body);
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
        w.AddBodyToWorld(*b);
        b->rigidBody->activate(true);
        for (uint32_t ti : b->triggers)
        {
            w.AddColliderObjectToWorld(w.colliders.items[ti]);
        }
        w.RefreshJoints(*b);
    }
    else
    {
        for (uint32_t ji : b->joints)
        {
            w.RemoveJointFromWorld(w.joints.items[ji]);
        }
        w.RemoveBodyFromWorld(*b);
        for (uint32_t ti : b->triggers)
        {
            w.RemoveColliderObjectFromWorld(w.colliders.items[ti]);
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
    if (!(mass > 0.0f && std::isfinite(mass)))
    {
        Log::Error(Concat("physics: body mass ", mass, " is not positive; kept ", b->mass));
        return;
    }
    b->mass = mass;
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
    for (uint32_t ji : b->joints)
    {
        w.RemoveJointFromWorld(w.joints.items[ji]);
    }
    w.RemoveBodyFromWorld(*b);
    b->kinematic = kinematic;
    w.ApplyMassProps(*b);
    if (!kinematic)
    {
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
    if (b == nullptr || b->kinematic)
    {
        return;
    }
    b->rigidBody->setLinearVelocity(btVector3(0, 0, 0));
    b->rigidBody->setAngularVelocity(btVector3(0, 0, 0));
    b->rigidBody->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId body)
{
    if (BodyRecord* b = m_impl->bodies.Get(body))
    {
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
        rb.applyCentralForce(f * b->mass);
        break;
    case ForceMode::Impulse:
        rb.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
        break;
    case ForceMode::NumModes:
        return;
    }
    rb.activate(true);
}

void PhysicsWorld::AddRelativeForce(BodyId body, const Vector3& localForce, ForceMode mode)
{
    if (const BodyRecord* b = m_impl->bodies.Get(body))
    {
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
        const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                inv.z() > 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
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
    b->rigidBody->setInterpolationWorldTransform(t);
    b->previous = t;
    b->hasTarget = false;
    b->rigidBody->activate(true);
    m_impl->SyncTriggers(*b);
    if (b->inWorld)
    {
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

// ---- colliders -------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(BodyId body, const ColliderDesc& desc,
                                        const PhysicsMaterial& material)
{
    Impl& w = *m_impl;
    if (!body.IsNone() && !w.bodies.Live(body))
    {
        Log::Error("physics: collider created on a body that no longer exists; made static");
        body = {};
    }
    const uint32_t index = w.colliders.Allocate();
    ColliderRecord& c = w.colliders.items[index];
    c.body = body;
    c.material = material;
    c.layer = Impl::ValidLayer(desc.layer);
    c.shape = desc.shape;
    c.isTrigger = desc.isTrigger;
    c.center = ToBt(desc.center);
    c.localTransform = ToBt(desc.localPose) * btTransform(btQuaternion::getIdentity(), c.center);
    const BodyRecord* b = w.bodies.Get(body);
    c.btShape = w.MakeShape(c, desc, b != nullptr && !b->kinematic);
    w.Attach(index);
    return w.ColliderHandle(index);
}

void PhysicsWorld::DestroyCollider(ColliderId collider)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr)
    {
        return;
    }
    const BodyId body = c->body;
    w.RemoveColliderObjectFromWorld(*c);
    w.DetachFromBody(collider.index);
    // The body's shape may still reference this collider's shape: rebuild it before freeing.
    c->enabled = false;
    if (w.bodies.Live(body))
    {
        w.RebuildBodyShape(body.index);
    }
    w.colliders.Free(collider.index);
}

bool PhysicsWorld::IsValid(ColliderId collider) const
{
    return m_impl->colliders.Live(collider);
}

void PhysicsWorld::UpdateCollider(ColliderId collider, const ColliderDesc& desc)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr)
    {
        return;
    }
    w.RemoveColliderObjectFromWorld(*c);
    // Detach first so no body shape refers to the old shape when it goes.
    const bool enabled = c->enabled;
    c->enabled = false;
    if (w.bodies.Live(c->body))
    {
        w.RebuildBodyShape(c->body.index);
    }
    c = w.colliders.Get(collider);
    if (c->object != nullptr)
    {
        c->object->setCollisionShape(&w.emptyShape);
    }
    c->enabled = enabled;
    c->layer = Impl::ValidLayer(desc.layer);
    c->shape = desc.shape;
    c->isTrigger = desc.isTrigger;
    c->center = ToBt(desc.center);
    c->localTransform = ToBt(desc.localPose) * btTransform(btQuaternion::getIdentity(), c->center);
    const BodyRecord* b = w.bodies.Get(c->body);
    c->btShape = w.MakeShape(*c, desc, b != nullptr && !b->kinematic);
    w.Attach(collider.index);
}

void PhysicsWorld::SetColliderEnabled(ColliderId collider, bool enabled)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr || c->enabled == enabled)
    {
        return;
    }
    c->enabled = enabled;
    if (c->object != nullptr)
    {
        if (enabled)
        {
            w.AddColliderObjectToWorld(*c);
        }
        else
        {
            w.RemoveColliderObjectFromWorld(*c);
        }
    }
    if (!c->isTrigger && w.bodies.Live(c->body))
    {
        w.RebuildBodyShape(c->body.index);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr && c->enabled;
}

BodyId PhysicsWorld::ColliderBody(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr && m_impl->bodies.Live(c->body) ? c->body : BodyId{};
}

void PhysicsWorld::SetMaterial(ColliderId collider, const PhysicsMaterial& material)
{
    if (ColliderRecord* c = m_impl->colliders.Get(collider))
    {
        c->material = material;
    }
}

PhysicsMaterial PhysicsWorld::Material(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr ? c->material : PhysicsMaterial{};
}

void PhysicsWorld::SetTrigger(ColliderId collider, bool isTrigger)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr || c->isTrigger == isTrigger)
    {
        return;
    }
    c->isTrigger = isTrigger;
    if (c->body.IsNone())
    {
        w.SetUpColliderObject(collider.index);
    }
    else
    {
        w.Attach(collider.index);
    }
}

bool PhysicsWorld::IsTrigger(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr && c->isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId collider, int layer)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr)
    {
        return;
    }
    c->layer = Impl::ValidLayer(layer);
    if (c->object != nullptr && c->inWorld)
    {
        w.RemoveColliderObjectFromWorld(*c);
        w.AddColliderObjectToWorld(*c);
    }
    if (!c->isTrigger && w.bodies.Live(c->body))
    {
        w.RebuildBodyShape(c->body.index);
    }
}

int PhysicsWorld::Layer(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr ? c->layer : 0;
}

void PhysicsWorld::SetStaticPose(ColliderId collider, const Pose& pose)
{
    ColliderRecord* c = m_impl->colliders.Get(collider);
    if (c == nullptr || !c->body.IsNone())
    {
        return;
    }
    c->localTransform = ToBt(pose) * btTransform(btQuaternion::getIdentity(), c->center);
    if (c->object != nullptr)
    {
        c->object->setWorldTransform(c->localTransform);
        if (c->inWorld)
        {
            m_impl->world.updateSingleAabb(c->object.get());
        }
    }
}

Bounds PhysicsWorld::ColliderBounds(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    if (c == nullptr || c->btShape == nullptr)
    {
        return {};
    }
    btVector3 lo, hi;
    c->btShape->getAabb(m_impl->ColliderWorldTransform(*c), lo, hi);
    return Bounds::MinMax(FromBt(lo), FromBt(hi));
}

void PhysicsWorld::SetUserData(ColliderId collider, void* userData)
{
    if (ColliderRecord* c = m_impl->colliders.Get(collider))
    {
        c->userData = userData;
    }
}

void* PhysicsWorld::UserData(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr ? c->userData : nullptr;
}

// ---- joints ----------------------------------------------------------------------------------

namespace
{
// Frame whose z axis is `axis` (hinges turn about z in Bullet).
btTransform HingeFrame(const Vector3& anchor, const Vector3& axis)
{
    btVector3 z = ToBt(axis);
    if (z.length2() < 1e-10f)
    {
        z = btVector3(1, 0, 0);
    }
    z.normalize();
    btVector3 x, y;
    btPlaneSpace1(z, x, y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(anchor));
}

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
    const btTransform frameA = HingeFrame(desc.anchor, desc.axis);
    std::unique_ptr<btHingeConstraint> hinge;
    if (other != nullptr)
    {
        const btTransform frameB =
            other->rigidBody->getWorldTransform().inverse() * b->rigidBody->getWorldTransform() * frameA;
        hinge = std::make_unique<btHingeConstraint>(*b->rigidBody, *other->rigidBody, frameA, frameB, true);
    }
    else
    {
        hinge = std::make_unique<btHingeConstraint>(*b->rigidBody, frameA, true);
    }
    if (desc.useLimits)
    {
        float lo = desc.minDegrees, hi = desc.maxDegrees;
        if (lo > hi)
        {
            Log::Error(Concat("physics: hinge limits min ", lo, " above max ", hi, "; swapped"));
            std::swap(lo, hi);
        }
        // Bullet measures the angle the other way round.
        hinge->setLimit(-hi * Mathf::DEG_TO_RAD, -lo * Mathf::DEG_TO_RAD, 0.9f, 0.3f, 1.0f);
    }
    const uint32_t index = w.joints.Allocate();
    JointRecord& j = w.joints.items[index];
    j.constraint = std::move(hinge);
    j.body = body;
    j.connected = other != nullptr ? desc.connectedBody : BodyId{};
    j.hinge = true;
    w.bodies.Get(body)->joints.push_back(index);
    if (other != nullptr)
    {
        w.bodies.Get(desc.connectedBody)->joints.push_back(index);
    }
    w.AddJointToWorld(j);
    return {index, w.joints.generations[index]};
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
    const float angularLo[3] = {desc.lowAngularXLimitDegrees, -desc.angularYLimitDegrees,
                                -desc.angularZLimitDegrees};
    const float angularHi[3] = {desc.highAngularXLimitDegrees, desc.angularYLimitDegrees,
                                desc.angularZLimitDegrees};
    for (int axis = 0; axis < 3; ++axis)
    {
        float lo, hi;
        range(linearMotions[axis], -linear, linear, lo, hi);
        joint->setLimit(axis, lo, hi);
        range(angularMotions[axis], angularLo[axis] * Mathf::DEG_TO_RAD, angularHi[axis] * Mathf::DEG_TO_RAD,
              lo, hi);
        joint->setLimit(axis + 3, lo, hi);
    }
    const uint32_t index = w.joints.Allocate();
    JointRecord& j = w.joints.items[index];
    j.constraint = std::move(joint);
    j.body = body;
    j.connected = other != nullptr ? desc.connectedBody : BodyId{};
    j.hinge = false;
    w.bodies.Get(body)->joints.push_back(index);
    if (other != nullptr)
    {
        w.bodies.Get(desc.connectedBody)->joints.push_back(index);
    }
    w.AddJointToWorld(j);
    return {index, w.joints.generations[index]};
}

void PhysicsWorld::DestroyJoint(JointId joint)
{
    if (m_impl->joints.Live(joint))
    {
        m_impl->DestroyJointAt(joint.index);
    }
}

bool PhysicsWorld::IsValid(JointId joint) const
{
    return m_impl->joints.Live(joint);
}

float PhysicsWorld::HingeAngle(JointId joint) const
{
    const JointRecord* j = m_impl->joints.Get(joint);
    if (j == nullptr || !j->hinge)
    {
        return 0.0f;
    }
    return -static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle() * Mathf::RAD_TO_DEG;
}

float PhysicsWorld::JointLinearOffset(JointId joint) const
{
    const JointRecord* j = m_impl->joints.Get(joint);
    if (j == nullptr || j->hinge)
    {
        return 0.0f;
    }
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get());
    c->calculateTransforms();
    return c->getRelativePivotPosition(0);
}

// ---- ray casts -------------------------------------------------------------------------------

namespace
{
struct RayCallback : btCollisionWorld::RayResultCallback
{
    const PhysicsWorld::Impl& world;
    uint32_t layerMask;
    bool triggers;
    bool all;
    float length;
    btVector3 from;
    btVector3 to;
    RaycastHit closest;
    std::vector<RaycastHit>* hits = nullptr;

    RayCallback(const PhysicsWorld::Impl& w, uint32_t mask, bool includeTriggers, bool allHits, float len,
                const btVector3& f, const btVector3& t)
        : world(w), layerMask(mask), triggers(includeTriggers), all(allHits), length(len), from(f), to(t)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
        {
            return false;
        }
        return object->getUserIndex() >= 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
};
} // namespace

namespace
{
uint32_t ResolveRayCollider(const PhysicsWorld::Impl& w, const btCollisionWorld::LocalRayResult& result)
{
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
    return w.ColliderOf(result.m_collisionObject, child);
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace)
{
    const uint32_t collider = ResolveRayCollider(world, result);
    if (collider == NONE)
    {
        return m_closestHitFraction;
    }
    const ColliderRecord& c = world.colliders.items[collider];
    if ((layerMask & (1u << c.layer)) == 0)
    {
        return m_closestHitFraction;
    }
    RaycastHit hit;
    hit.collider = world.ColliderHandle(collider);
    hit.body = world.bodies.Live(c.body) ? c.body : BodyId{};
    hit.point = FromBt(from.lerp(to, result.m_hitFraction));
    const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                : result.m_collisionObject->getWorldTransform().getBasis() *
                                                      result.m_hitNormalLocal;
    hit.normal = FromBt(normal.normalized());
    hit.distance = result.m_hitFraction * length;
    m_collisionObject = result.m_collisionObject;
    if (all)
    {
        hits->push_back(hit);
        return m_closestHitFraction;
    }
    m_closestHitFraction = result.m_hitFraction;
    closest = hit;
    return result.m_hitFraction;
}
} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers) const
{
    const Vector3 dir = direction.Normalized();
    const float length = std::min(maxDistance, MAX_RAY_DISTANCE);
    if (dir.SqrMagnitude() == 0.0f || !(length > 0.0f))
    {
        return false;
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback callback(*m_impl, layerMask, triggers == QueryTriggerInteraction::Collide, false, length,
                         from, to);
    m_impl->world.rayTest(from, to, callback);
    if (!callback.hasHit())
    {
        return false;
    }
    hit = callback.closest;
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             std::vector<RaycastHit>& hits, uint32_t layerMask,
                             QueryTriggerInteraction triggers) const
{
    hits.clear();
    const Vector3 dir = direction.Normalized();
    const float length = std::min(maxDistance, MAX_RAY_DISTANCE);
    if (dir.SqrMagnitude() == 0.0f || !(length > 0.0f))
    {
        return 0;
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback callback(*m_impl, layerMask, triggers == QueryTriggerInteraction::Collide, true, length, from,
                         to);
    callback.hits = &hits;
    m_impl->world.rayTest(from, to, callback);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b)
              { return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider; });
    return static_cast<int>(hits.size());
}

} // namespace tw
