// Physics benchmark: our adapter against raw Bullet on the same contraption, in the same run.
//
// The scene: 128 balls (radius 0.2) rain onto six sloped static ramp meshes (subdivided grids),
// four hinged flippers driven back and forth, and five static triggers. Balls that drop below the
// bin are put back on top, so the load stays steady. The raw world is configured the way the
// adapter configures Bullet (same broadphase, solver, damping, sleeping, continuous collision and
// internal-edge fix-up), so the ratio measures what the adapter adds: materials per contact, the
// angular-velocity cap, trigger syncing, the sorted pair list and event dispatch.
//
// Prints:
//   physics_step_ms_128_balls      mean adapter step, milliseconds
//   physics_raw_step_ms_128_balls  mean raw Bullet step, milliseconds
//   physics_overhead_ratio         adapter / raw (goal: at most 1.15)
//   physics_allocations_per_step   heap allocations per adapter step in steady state, Bullet's
//                                  allocator included (goal: 0)
//   physics_bullet_allocations_per_step      the part of those made by Bullet
//   physics_raw_bullet_allocations_per_step  Bullet's allocations per raw step, for comparison
//   physics_pile_bullet_allocations_per_step Bullet's allocations per adapter step while all 128
//                                  balls fall into a narrow box and settle there as one dense
//                                  pile, the most contacts the ball pool can make (goal: 0)
//
// The balls' angular-velocity cap is set out of reach here: raw Bullet has none, and a cap the
// balls hit would make the two worlds simulate different motion. The adapter still runs the
// check every step.

#include "platform/physics/PhysicsAllocator.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

using namespace tw;

// MakeScene lays the balls out as 8 along x, 4 along z and 4 layers up, and 8 * 4 * 4 = 128. A
// different count changes how full the top layer is, and the printed metric names carry the 128.
constexpr int NUM_BALLS = 128;
constexpr float BALL_RADIUS = 0.2f;
constexpr float DT = 1.0f / 60.0f;
// Shared by both worlds: the adapter gets it as its kill plane, the raw scene compares each ball's
// height with it. The bin floor is at y = 0, so only balls that went over an edge get this low.
constexpr float RESPAWN_Y = -2.0f;
// 10 simulated seconds, untimed, so that the balls have spread over the ramps and the containers
// have grown before anything is measured.
constexpr int WARMUP_STEPS = 600;
constexpr int ROUNDS = 8;
// 2.5 simulated seconds. Both scenes always start a round with the same step count, so they go
// through the same flipper phases in it.
constexpr int STEPS_PER_ROUND = 150;

// A triangle list: three indices per triangle, each an index into vertices.
struct Mesh
{
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
};

struct Flipper
{
    Vector3 position;
    float direction; // +1 or -1: which way "up" turns
};

// The one description both worlds are built from, so that a change here reaches both and the
// comparison stays fair. The bin floor is stored among the ramps.
struct Scene
{
    std::vector<Mesh> ramps;
    std::vector<Flipper> flippers;
    std::vector<Vector3> triggers; // 2 x 1 x 2 boxes
    std::vector<Vector3> balls;
};

// A ramp 8 wide, 4 deep, falling by `drop` along x, as a 16 x 8 grid of quads.
Mesh MakeRamp(const Vector3& origin, float drop, float sign)
{
    Mesh m;
    const int nx = 16, nz = 8;
    for (int z = 0; z <= nz; ++z)
    {
        for (int x = 0; x <= nx; ++x)
        {
            const float fx = x / float(nx);
            // The grid spacing is 0.5 both ways (8 / 16 and 4 / 8). With sign -1 the ramp is
            // mirrored and falls towards -x; the high edge is at origin.y in both cases.
            m.vertices.push_back(origin + Vector3{sign * (fx * 8.0f - 4.0f), -fx * drop, z * 0.5f - 2.0f});
        }
    }
    for (int z = 0; z < nz; ++z)
    {
        for (int x = 0; x < nx; ++x)
        {
            // A row holds nx + 1 = 17 vertices, one more than its quads. For z = 1, x = 2 this
            // gives i = 19, and the quad's corners 19, 20, 36 and 37 become the triangles (19, 36,
            // 20) and (20, 36, 37).
            const uint32_t i = z * (nx + 1) + x;
            m.indices.insert(m.indices.end(), {i, i + nx + 1, i + 1, i + 1, i + nx + 1, i + nx + 2});
        }
    }
    return m;
}

Scene MakeScene()
{
    Scene s;
    for (int level = 0; level < 6; ++level)
    {
        const float sign = level % 2 == 0 ? 1.0f : -1.0f;
        // Level 0 runs from x = -3, y = 18 down to x = 5, y = 16.5; level 1 from x = 3, y = 15
        // down to x = -5, y = 13.5. The high edges are 3 apart, down to y = 3 for level 5.
        s.ramps.push_back(MakeRamp({sign * 1.0f, 18.0f - level * 3.0f, 0}, 1.5f, sign));
    }
    // Bin floor.
    Mesh bin;
    bin.vertices = {{-8, 0, -3}, {8, 0, -3}, {-8, 0, 3}, {8, 0, 3}};
    bin.indices = {0, 2, 1, 1, 2, 3};
    s.ramps.push_back(bin);
    // The directions have to alternate +1, -1: both Step methods take the torque's sign from the
    // parity of the flipper's index, not from this field, while the hinge's anchor does use the
    // field.
    s.flippers = {{{-3, 1.0f, -1}, 1}, {{3, 1.0f, -1}, -1}, {{-3, 1.0f, 1}, 1}, {{3, 1.0f, 1}, -1}};
    s.triggers = {{0, 16, 0}, {0, 10, 0}, {0, 4, 0}, {-5, 1, 0}, {5, 1, 0}};
    for (int i = 0; i < NUM_BALLS; ++i)
    {
        // Ball 45 is in column 5, row 1, layer 1, so it starts at (-0.25, 21.6, -0.6). The
        // spacings of 0.55, 0.6 and 0.9 all exceed the diameter of 0.4, so no balls overlap at the
        // start.
        s.balls.push_back({-3.0f + (i % 8) * 0.55f, 21.0f + (i / 32) * 0.6f, -1.5f + ((i / 8) % 4) * 0.9f});
    }
    return s;
}

Vector3 Respawn(int i)
{
    // The same column and row as in MakeScene but one height for all, so the spots repeat every 32
    // indices. Both worlds must pass the same index for the same ball, or their motion would drift
    // apart.
    return {-3.0f + (i % 8) * 0.55f, 21.0f, -1.5f + ((i / 8) % 4) * 0.9f};
}

// ---- our adapter --------------------------------------------------------------------------

class CountingListener : public PhysicsContactListener
{
public:
    // Adds up the points whatever the event type, so the adapter's dispatch has a real receiver
    // that costs next to nothing itself.
    void OnContact(ContactEventType, const ContactPair& pair) override { m_points += pair.points.size(); }
    size_t m_points = 0;
};

// The scene built and driven through PhysicsWorld. It has the same Step interface as RawScene,
// which is what TimeSteps relies on, and it creates the flippers before the balls, an order the
// respawn index depends on. The world is given the address of the listener member, so the object
// has to stay where it was built.
struct AdapterScene
{
    PhysicsWorld world;
    CountingListener listener;
    std::vector<BodyId> balls;
    std::vector<BodyId> flippers;
    uint64_t steps = 0;

    explicit AdapterScene(const Scene& s)
    {
        world.SetContactListener(&listener);
        world.SetKillPlane(RESPAWN_Y);
        for (const Mesh& m : s.ramps)
        {
            ColliderDesc d;
            d.shape = ColliderShape::Mesh;
            d.mesh = {m.vertices, m.indices};
            // The default body id goes with the static colliders; flippers and balls pass the id
            // they got from CreateBody.
            world.CreateCollider({}, d);
        }
        for (const Flipper& f : s.flippers)
        {
            BodyDesc b;
            b.pose.position = f.position;
            b.mass = 2.0f;
            b.maxAngularVelocity = 1000.0f;
            const BodyId id = world.CreateBody(b);
            ColliderDesc box;
            box.shape = ColliderShape::Box;
            // Full edge lengths, where btBoxShape takes half extents: the raw scene's 1.0, 0.1,
            // 0.3 is the same box.
            box.size = {2.0f, 0.2f, 0.6f};
            world.CreateCollider(id, box);
            HingeJointDesc h;
            // The pivot is at one end of the 2-wide box. With direction +1 it is the left end, so
            // a positive turn about z lifts the right end; with -1 both are mirrored.
            h.anchor = {-f.direction, 0, 0};
            h.axis = Vector3::Forward();
            h.useLimits = true;
            h.minDegrees = -30;
            h.maxDegrees = 30;
            world.CreateHingeJoint(id, h);
            flippers.push_back(id);
        }
        for (const Vector3& t : s.triggers)
        {
            ColliderDesc d;
            d.shape = ColliderShape::Box;
            d.size = {2, 1, 2};
            d.isTrigger = true;
            d.localPose.position = t;
            world.CreateCollider({}, d);
        }
        PhysicsMaterial ballMaterial;
        // The raw scene gives its balls the same 0.3.
        ballMaterial.bounciness = 0.3f;
        for (const Vector3& p : s.balls)
        {
            BodyDesc b;
            b.pose.position = p;
            b.drag = 0.05f;
            // Raw Bullet has no cap; one the balls never reach keeps both worlds doing the same.
            b.maxAngularVelocity = 1000.0f;
            const BodyId id = world.CreateBody(b);
            ColliderDesc sphere;
            sphere.radius = BALL_RADIUS;
            world.CreateCollider(id, sphere, ballMaterial);
            balls.push_back(id);
        }
    }

    void Step()
    {
        // Switches every 45 steps, 0.75 s: steps 0 to 44 drive the flippers up, 45 to 89 down, and
        // so on. RawScene::Step has to keep the same timing and torques.
        const bool up = (steps / 45) % 2 == 0;
        for (size_t i = 0; i < flippers.size(); ++i)
        {
            const float dir = i % 2 == 0 ? 1.0f : -1.0f;
            // An angular acceleration, independent of the flipper's inertia; the raw scene has to
            // multiply by the inertia itself to get the same effect.
            world.AddRelativeTorque(flippers[i], {0, 0, dir * (up ? 100.0f : -50.0f)},
                                    ForceMode::Acceleration);
        }
        world.Step(DT);
        for (BodyId b : world.BodiesBelowKillPlane())
        {
            world.SetPose(b, {Respawn(static_cast<int>(b.index)), Quaternion::Identity()});
            // Without this a respawned ball would keep the speed of its fall and hit the top ramp
            // far harder than at the start.
            world.SetVelocity(b, {});
        }
        ++steps;
    }
};

// ---- raw Bullet ---------------------------------------------------------------------------

void SwapSides(btManifoldPoint& cp)
{
    // Turns a contact between A and B into the same contact between B and A. Applied twice, it
    // gives back the original point.
    std::swap(cp.m_localPointA, cp.m_localPointB);
    std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
    // Bullet's contact normal points from B towards A, so trading the sides reverses it.
    cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
    std::swap(cp.m_partId0, cp.m_partId1);
    std::swap(cp.m_index0, cp.m_index1);
}

// The internal-edge fix-up with the mesh on either side, as any Bullet user needs it.
bool RawEdgeCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* obj0, int partId0, int index0,
                     const btCollisionObjectWrapper* obj1, int partId1, int index1)
{
    // For a mesh contact the wrapper's shape is the single triangle hit, not the whole mesh. The
    // adjustment corrects the normal and the point on side B, so with the triangle as object 1 the
    // contact already fits.
    if (obj1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
    {
        btAdjustInternalEdgeContacts(cp, obj1, obj0, partId1, index1);
    }
    else if (obj0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
    {
        // Here the triangle is side A. The contact is turned round for the adjustment and then
        // turned back, since Bullet goes on using it with the original order of the objects.
        SwapSides(cp);
        btAdjustInternalEdgeContacts(cp, obj0, obj1, partId0, index0);
        SwapSides(cp);
    }
    return true;
}

// Averages, as the adapter's default materials combine (Bullet multiplies by default).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    // Two surfaces of 0.6 give 0.6 here; multiplied they would give 0.36.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    // A ball (0.3) on a ramp (0.0) bounces with 0.15; multiplied, it would not bounce at all.
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// The same scene on Bullet directly. Bullet's world holds plain pointers, so the vectors here own
// all that it refers to. The members up to world must stay in this order, as each is built from
// those before it. The owning vectors are destroyed before the world, which is why the destructor
// has to empty it first.
struct RawScene
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
    std::vector<std::unique_ptr<btTriangleInfoMap>> edgeInfos;
    std::vector<std::vector<btScalar>> vertexData;
    std::vector<std::vector<int>> indexData;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::vector<btRigidBody*> balls;
    std::vector<btRigidBody*> flippers;
    uint64_t steps = 0;

    explicit RawScene(const Scene& s)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounding boxes are then refreshed for active objects only, so the static objects, put to
        // sleep below, cost nothing per step.
        world.setForceUpdateAllAabbs(false);
        for (const Mesh& m : s.ramps)
        {
            auto& v = vertexData.emplace_back();
            for (const Vector3& p : m.vertices)
            {
                v.insert(v.end(), {p.x, p.y, p.z});
            }
            auto& idx = indexData.emplace_back(m.indices.begin(), m.indices.end());
            // Bullet reads these arrays in place, so they have to live as long as the shape and be
            // complete before data() is taken. Adding the next mesh to the outer vectors may move
            // the inner ones, but a moved vector keeps its buffer, so the pointers hold.
            meshes.push_back(std::make_unique<btTriangleIndexVertexArray>(
                int(idx.size() / 3), idx.data(), int(3 * sizeof(int)), int(m.vertices.size()), v.data(),
                int(3 * sizeof(btScalar))));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(meshes.back().get(), true);
            edgeInfos.push_back(std::make_unique<btTriangleInfoMap>());
            // Records the angles at the edges that triangles share and attaches the map to the
            // shape without owning it. Without the map btAdjustInternalEdgeContacts leaves
            // contacts as they are, and balls could catch on the seams of the grid.
            btGenerateInternalEdgeInfo(shape.get(), edgeInfos.back().get());
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            // Bullet calls gContactAddedCallback only for contacts where one of the objects has
            // the custom material flag, so without it RawEdgeCallback would not run for the ramps.
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                      btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            object->setFriction(0.6f);
            object->setRestitution(0.0f);
            world.addCollisionObject(object.get(), 1, -1);
            // A collision object starts out active, and sleeping is what takes it out of the
            // bounding box refresh. It can sleep for good because it never moves.
            object->forceActivationState(ISLAND_SLEEPING);
            shapes.push_back(std::move(shape));
            statics.push_back(std::move(object));
        }
        auto flipperShape = std::make_unique<btBoxShape>(btVector3(1.0f, 0.1f, 0.3f));
        // Changes the collision margin only: btBoxShape adjusts its inner box so that the outer
        // size stays the same.
        flipperShape->setMargin(0.02f);
        for (const Flipper& f : s.flippers)
        {
            btVector3 inertia;
            flipperShape->calculateLocalInertia(2.0f, inertia);
            // There is no motion state, so the start pose comes from the construction info and
            // poses are read straight from the body.
            btRigidBody::btRigidBodyConstructionInfo info(2.0f, nullptr, flipperShape.get(), inertia);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(btVector3(f.position.x, f.position.y, f.position.z));
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_friction = 0.6f;
            info.m_restitution = 0.0f;
            auto body = std::make_unique<btRigidBody>(info);
            // Bullet scales velocity by (1 - damping)^dt each step. This value, about 0.0488,
            // makes that factor 1 / (1 + 0.05 * DT), about 0.99917, which is a drag of 0.05
            // applied implicitly.
            body->setDamping(0, 1.0f - std::pow(1.0f + 0.05f * DT, -1.0f / DT));
            world.addRigidBody(body.get(), 1, -1);
            btTransform frame;
            frame.setIdentity();
            // btHingeConstraint turns about the z axis of its frame, so the identity rotation
            // gives a hinge along z. Only the pivot is moved, to the same end of the box as in
            // AdapterScene.
            frame.setOrigin(btVector3(-f.direction, 0, 0));
            auto hinge = std::make_unique<btHingeConstraint>(*body, frame, true);
            hinge->setLimit(-30 * SIMD_RADS_PER_DEG, 30 * SIMD_RADS_PER_DEG, 0.9f, 0.3f, 1.0f);
            world.addConstraint(hinge.get(), true);
            // The plain pointer is taken before the unique_ptr is moved away; the body itself
            // stays at its address.
            flippers.push_back(body.get());
            constraints.push_back(std::move(hinge));
            bodies.push_back(std::move(body));
        }
        shapes.push_back(std::move(flipperShape));
        auto triggerShape = std::make_unique<btBoxShape>(btVector3(1, 0.5f, 1));
        for (const Vector3& t : s.triggers)
        {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(triggerShape.get());
            // Contacts with the box are still found but push nothing, which makes it a trigger.
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // The position has to be set before the object is added: its bounding box is computed
            // on adding and not refreshed while it sleeps.
            object->getWorldTransform().setOrigin(btVector3(t.x, t.y, t.z));
            world.addCollisionObject(object.get(), 1, -1);
            object->forceActivationState(ISLAND_SLEEPING);
            statics.push_back(std::move(object));
        }
        shapes.push_back(std::move(triggerShape));
        auto ballShape = std::make_unique<btSphereShape>(BALL_RADIUS);
        for (const Vector3& p : s.balls)
        {
            btVector3 inertia;
            ballShape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, ballShape.get(), inertia);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_restitution = 0.3f;
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(1.0f - std::pow(1.0f + 0.05f * DT, -1.0f / DT),
                             1.0f - std::pow(1.0f + 0.05f * DT, -1.0f / DT));
            // Continuous collision starts once a ball moves more than its radius in one step: 0.2
            // per step is 12 units per second, which a long fall exceeds. The swept sphere is a
            // little smaller than the ball, 0.18.
            body->setCcdMotionThreshold(BALL_RADIUS);
            body->setCcdSweptSphereRadius(BALL_RADIUS * 0.9f);
            world.addRigidBody(body.get(), 1, -1);
            balls.push_back(body.get());
            bodies.push_back(std::move(body));
        }
        shapes.push_back(std::move(ballShape));
    }

    ~RawScene()
    {
        // Constraints go first, as they refer to bodies. All objects must leave the world before
        // the vectors free them, because the world's own destructor still visits whatever it
        // holds.
        for (auto& c : constraints)
        {
            world.removeConstraint(c.get());
        }
        for (auto& b : bodies)
        {
            world.removeRigidBody(b.get());
        }
        for (auto& o : statics)
        {
            world.removeCollisionObject(o.get());
        }
    }

    void Step()
    {
        const bool up = (steps / 45) % 2 == 0;
        for (size_t i = 0; i < flippers.size(); ++i)
        {
            btRigidBody* f = flippers[i];
            const float dir = i % 2 == 0 ? 1.0f : -1.0f;
            const btVector3 local(0, 0, dir * (up ? 100.0f : -50.0f));
            const btMatrix3x3& basis = f->getWorldTransform().getBasis();
            const btVector3 inv = f->getInvInertiaDiagLocal();
            // Angular acceleration times inertia gives the torque. About z the flipper's inertia
            // is 2 / 12 * (2² + 0.2²) = 0.673, so 100 becomes a torque of about 67. The product is
            // taken in the body's axes and then turned into world axes by the basis. Dividing by
            // the inverse needs a body that can rotate, as all flippers can.
            const btVector3 inertia(1 / inv.x(), 1 / inv.y(), 1 / inv.z());
            f->applyTorque(basis * (local * inertia));
            // Applying a torque does not wake a body, and a sleeping flipper would ignore it.
            f->activate(true);
        }
        gContactAddedCallback = &RawEdgeCallback;
        // These callbacks are globals shared by all Bullet worlds in the process, the adapter's
        // included. They are put back after the step so that the averages here apply to raw steps
        // only.
        const auto friction = gCalculateCombinedFrictionCallback;
        const auto restitution = gCalculateCombinedRestitutionCallback;
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        // With 0 as the maximum of substeps Bullet makes one step of exactly DT, with no time
        // carried over, so one Step call is one simulation step.
        world.stepSimulation(DT, 0, DT);
        gCalculateCombinedFrictionCallback = friction;
        gCalculateCombinedRestitutionCallback = restitution;
        for (size_t i = 0; i < balls.size(); ++i)
        {
            btRigidBody* b = balls[i];
            if (b->getWorldTransform().getOrigin().y() < RESPAWN_Y)
            {
                // The flippers come before the balls in creation order, so ball 0 passes 4. This
                // lines up with the body index that the adapter scene passes.
                const Vector3 p = Respawn(static_cast<int>(i + flippers.size()));
                btTransform t;
                t.setIdentity();
                t.setOrigin(btVector3(p.x, p.y, p.z));
                b->setWorldTransform(t);
                // The interpolation pose is kept apart from the world pose and would otherwise
                // still be the one below the bin.
                b->setInterpolationWorldTransform(t);
                b->setLinearVelocity(btVector3(0, 0, 0));
                b->activate(true);
            }
        }
        ++steps;
    }
};

// Takes either scene, as both offer Step(). Returns the milliseconds for the whole batch, not per
// step, so callers divide.
template <typename S> double TimeSteps(S& scene, int steps)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
    {
        scene.Step();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// All the balls dropped into a 1 x 1 box, twice: their contacts peak as the pile settles. The
// first drop grows Bullet's arrays to the pile's size; returns Bullet's allocations per step of
// the second, which a contact pool too small for the pile turns into dozens a second.
double PileAllocationsPerStep()
{
    PhysicsWorld world;
    const auto wall = [&](const Vector3& position, const Vector3& size)
    {
        ColliderDesc d;
        d.shape = ColliderShape::Box;
        d.size = size;
        d.localPose.position = position;
        world.CreateCollider({}, d);
    };
    // The floor's top is at y = 0 and the walls' inner faces at -0.5 and 0.5, which leaves a shaft
    // 1 x 1 wide and 10 high.
    wall({0, -0.5f, 0}, {4, 1, 4});
    wall({-0.6f, 5, 0}, {0.2f, 10, 1.4f});
    wall({0.6f, 5, 0}, {0.2f, 10, 1.4f});
    wall({0, 5, -0.6f}, {1.4f, 10, 0.2f});
    wall({0, 5, 0.6f}, {1.4f, 10, 0.2f});
    const auto start = [](int i)
    {
        // Layers of four, 0.45 apart: ball 7 starts at (0.26, 0.75, 0.25) and the last layer at y
        // = 14.25, above the walls but within the shaft's outline. The shift of up to 0.02 along x
        // keeps the columns from standing exactly upright, so they collapse into a pile.
        return Vector3{(i % 2) * 0.45f - 0.2f + 0.01f * (i % 3), 0.3f + (i / 4) * 0.45f,
                       ((i / 2) % 2) * 0.45f - 0.2f};
    };
    std::vector<BodyId> balls;
    for (int i = 0; i < NUM_BALLS; ++i)
    {
        BodyDesc b;
        b.pose.position = start(i);
        const BodyId id = world.CreateBody(b);
        ColliderDesc sphere;
        sphere.radius = BALL_RADIUS;
        world.CreateCollider(id, sphere);
        balls.push_back(id);
    }
    constexpr int DROP_STEPS = 900;
    for (int i = 0; i < DROP_STEPS; ++i)
    {
        world.Step(DT);
    }
    // The second drop starts from the same places as the first, so it should need about the same
    // capacity, which the world has by now.
    for (int i = 0; i < NUM_BALLS; ++i)
    {
        world.SetPose(balls[i], {start(i), Quaternion::Identity()});
        world.SetVelocity(balls[i], {});
    }
    const uint64_t before = tw::PhysicsAllocator::AllocationCount();
    for (int i = 0; i < DROP_STEPS; ++i)
    {
        world.Step(DT);
    }
    return double(tw::PhysicsAllocator::AllocationCount() - before) / DROP_STEPS;
}

} // namespace

int main()
{
    // Has to come before the first Bullet object is made: all of Bullet's memory then goes through
    // the counting allocator, and none is freed by a different allocator than made it.
    tw::PhysicsAllocator::Install();
    const Scene scene = MakeScene();
    AdapterScene ours(scene);
    RawScene raw(scene);
    for (int i = 0; i < WARMUP_STEPS; ++i)
    {
        // Both worlds step equally often here and in the rounds, which keeps their flippers in
        // phase.
        ours.Step();
        raw.Step();
    }

    // Alternate short rounds so both see the same machine state; keep each side's best round.
    double bestOurs = 1e30, bestRaw = 1e30, totalOurs = 0;
    uint64_t allocations = 0;
    uint64_t bulletAllocations = 0;
    uint64_t rawAllocations = 0;
    for (int round = 0; round < ROUNDS; ++round)
    {
        const uint64_t heapBefore = tw::bench::AllocationCount();
        const uint64_t bulletBefore = tw::PhysicsAllocator::AllocationCount();
        const double t = TimeSteps(ours, STEPS_PER_ROUND);
        const uint64_t bullet = tw::PhysicsAllocator::AllocationCount() - bulletBefore;
        // Bullet's count is added to the heap count, so the two counters must not cover the same
        // allocations, or those would be counted twice.
        allocations += (tw::bench::AllocationCount() - heapBefore) + bullet;
        bulletAllocations += bullet;
        // The best round goes into the ratio, since a disturbance from other processes can only
        // make a round slower; the total gives the adapter's mean step.
        bestOurs = std::min(bestOurs, t);
        totalOurs += t;
        const uint64_t rawBefore = tw::PhysicsAllocator::AllocationCount();
        bestRaw = std::min(bestRaw, TimeSteps(raw, STEPS_PER_ROUND));
        rawAllocations += tw::PhysicsAllocator::AllocationCount() - rawBefore;
    }
    // 8 * 150 = 1200 steps, the divisor for all figures summed over the rounds.
    const double steps = double(ROUNDS) * STEPS_PER_ROUND;
    std::printf("physics_step_ms_128_balls %.4f\n", totalOurs / steps);
    std::printf("physics_raw_step_ms_128_balls %.4f\n", bestRaw / STEPS_PER_ROUND);
    // Both best rounds have the same number of steps, so it cancels out: 33 ms against 30 ms gives
    // 1.100.
    std::printf("physics_overhead_ratio %.3f\n", bestOurs / bestRaw);
    std::printf("physics_allocations_per_step %.3f\n", double(allocations) / steps);
    std::printf("physics_bullet_allocations_per_step %.3f\n", double(bulletAllocations) / steps);
    std::printf("physics_raw_bullet_allocations_per_step %.3f\n", double(rawAllocations) / steps);
    // The pile runs only now, in a world of its own, so its load and allocations stay out of the
    // figures above.
    std::printf("physics_pile_bullet_allocations_per_step %.3f\n", PileAllocationsPerStep());
    // The goals do not affect the exit code; whoever reads the output has to compare the figures
    // with them.
    return 0;
}
