/*
 * Checks mesh colliders and collider material assets through scene objects. Meshes come from a
 * written asset file or from the mesh factory, and falling bodies show whether the collider is
 * really in the world, by what they land on and what they fall past. Log captures tell apart loads
 * that should be quiet from loads that should report an error. Assets are written before the scene
 * that names them is loaded.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SceneTestContext.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFactory.h"
#include "support/LogCapture.h"

namespace tw::test
{
namespace
{

class MeshColliderTest : public SceneTestContext
{
protected:
    // Makes a dynamic ball of radius 0.25, so one at rest has its centre 0.25 above the surface:
    // 1.25 over ground at y = 1.
    GameObject* DropBall(const Vector3& position)
    {
        GameObject* ball = world.CreateObject("Ball");
        ball->GetTransform().SetPosition(position);
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
        return ball;
    }
};

// Two triangles making a 4 x 4 quad at y = 0, facing up.
constexpr const char* QUAD_MESH = R"({"vertices": [[-2, 0, -2], [-2, 0, 2], [2, 0, 2], [2, 0, -2]],
                                      "indices": [0, 1, 2, 0, 2, 3]})";

TEST_F(MeshColliderTest, StaticMeshFromAnAssetCarriesBallsAndFollowsTheScale)
{
    // The file has to exist before the load, which refers to it as Meshes/Quad, without the
    // ending.
    WriteAsset("Meshes/Quad.mesh.json", QUAD_MESH);
    LogCapture log;
    Load(R"({"objects": [{"id": 1, "name": "Ground", "position": [0, 1, 0], "scale": [2, 1, 2],
               "components": [{"id": 2, "type": "MeshCollider", "fields": {"m_mesh": "Meshes/Quad"}}]}]})");
    EXPECT_EQ(log.Errors(), 0);
    auto* collider = world.Find("Ground")->GetComponent<MeshCollider>();
    ASSERT_NE(collider->SharedMesh(), nullptr);
    EXPECT_FALSE(collider->Id().IsNone());
    // The quad reaches 2 m from its centre, and the object's x scale of 2 makes that 4.
    EXPECT_NEAR(collider->WorldBounds().extents.x, 4.0f, 0.05f) << "scaled 2x along x";

    // x = 3.5 is on the quad only if the scale is applied, since unscaled it ends at 2. The other
    // ball at 4.5 clears the scaled edge at 4 by more than its radius.
    GameObject* inside = DropBall({3.5f, 2, 0});
    GameObject* outside = DropBall({4.5f, 2, 0});
    Run(1.5f);
    EXPECT_NEAR(inside->GetTransform().Position().y, 1.25f, 0.02f) << "rests on the scaled quad";
    EXPECT_LT(outside->GetTransform().Position().y, 0.0f) << "falls past its edge";
}

TEST_F(MeshColliderTest, MissingMeshLogsAnErrorAndAddsNothing)
{
    struct Case
    {
        const char* fields;
        const char* message;
    };
    for (const Case& c : {Case{R"({"m_mesh": "Meshes/Nowhere"})",
                               "Ground: mesh collider's mesh 'Meshes/Nowhere' did not load"},
                          Case{R"({})", "Ground: mesh collider has no mesh"}})
    {
        // A new capture for each case, so messages from the previous one are not counted again.
        LogCapture log;
        Load(std::string(R"({"objects": [{"id": 1, "name": "Ground", "components": [
                 {"id": 2, "type": "MeshCollider", "fields": )") +
             c.fields + "}]}]}");
        GameObject* ground = world.Find("Ground");
        GameObject* ball = DropBall({0, 1, 0});
        Run(1.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.fields;
        // Counts only messages that speak of the mesh collider, since a failed load may bring
        // other log entries too. It is taken after a second of steps, so an error repeated on each
        // step would show up.
        int own = 0;
        for (const auto& e : log.Entries())
        {
            own += e.message.find("mesh collider") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(own, 1) << c.fields << ": one error of the collider's own, not one per step";
        EXPECT_TRUE(ground->GetComponent<MeshCollider>()->Id().IsNone()) << c.fields;
        // The ball starts at y = 1 and has to fall 2 m, right through the place where the ground
        // would have been.
        EXPECT_LT(ball->GetTransform().Position().y, -1.0f) << c.fields << ": nothing to land on";

        // Giving it a mesh later brings it into the world.
        ground->GetComponent<MeshCollider>()->SetSharedMesh(MeshFactory::Plane(4, 4));
        // No step runs in between, so setting the mesh must create the collider at once.
        EXPECT_FALSE(ground->GetComponent<MeshCollider>()->Id().IsNone()) << c.fields;
        // Both objects go right away, so the next case finds its own Ground by name and its ball
        // falls alone.
        world.DestroyImmediate(ground);
        world.DestroyImmediate(ball);
    }
}

TEST_F(MeshColliderTest, OnADynamicBodyTheMeshIsItsConvexHull)
{
    LogCapture log;
    GameObject* floor = world.CreateObject("Floor");
    // The component exists for a moment before its mesh is set. The check for zero errors further
    // down covers that gap, for the floor as well as the crate.
    floor->AddComponent<MeshCollider>()->SetSharedMesh(MeshFactory::Plane(20, 20));
    GameObject* crate = world.CreateObject("Crate");
    crate->GetTransform().SetPosition({0, 3, 0});
    crate->AddComponent<Rigidbody>();
    // A concave triangle soup could not move with the body.
    crate->AddComponent<MeshCollider>()->SetSharedMesh(MeshFactory::Box({1, 1, 1}));
    Run(2.0f);
    EXPECT_EQ(log.Errors(), 0) << "meshes set right after adding are fine, and the hull is picked quietly";
    // A unit box has its face 0.5 below its centre, so on a floor at y = 0 the centre comes to
    // rest near 0.5.
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.06f)
        << "the hull of a unit box rests on its face";
}

TEST_F(MeshColliderTest, ColliderMaterialComesFromAPhysicsMaterialAsset)
{
    WriteAsset("Physics/Bouncy.physicMaterial.json",
               R"({"bounciness": 0.9, "bounceCombine": "Maximum", "dynamicFriction": 0.1})");
    // Three different mistakes in one file: a number out of range, a mode name that does not exist
    // and an unknown key. Each must be reported by name.
    WriteAsset("Physics/Broken.physicMaterial.json",
               R"({"bounciness": -1, "frictionCombine": "Most", "grip": 2})");
    LogCapture log;
    Load(R"({"objects": [
      {"id": 1, "name": "A", "components": [{"id": 2, "type": "SphereCollider", "fields": {"m_material": "Physics/Bouncy", "m_isTrigger": true}}]},
      {"id": 3, "name": "B", "components": [{"id": 4, "type": "SphereCollider", "fields": {"m_material": "Physics/Broken"}}]}]})");
    const PhysicMaterial* bouncy = world.Find("A")->GetComponent<SphereCollider>()->SharedMaterial();
    ASSERT_NE(bouncy, nullptr);
    EXPECT_EQ(bouncy->Name(), "Physics/Bouncy");
    EXPECT_EQ(bouncy->Values().bounciness, 0.9f);
    EXPECT_EQ(bouncy->Values().bounceCombine, PhysicMaterialCombine::Maximum);
    EXPECT_EQ(bouncy->Values().dynamicFriction, 0.1f);
    // Compared with a default-made material rather than a fixed number, so the test holds if the
    // default changes.
    EXPECT_EQ(bouncy->Values().staticFriction, PhysicsMaterial{}.staticFriction)
        << "unset keys keep defaults";
    EXPECT_TRUE(world.Find("A")->GetComponent<SphereCollider>()->IsTrigger());
    // Asks the physics world by collider id, which shows that the asset's values got past the
    // component to the collider itself.
    EXPECT_EQ(physics.Physics().Material(world.Find("A")->GetComponent<SphereCollider>()->Id()),
              bouncy->Values())
        << "the collider in the world uses it";

    const PhysicMaterial* broken = world.Find("B")->GetComponent<SphereCollider>()->SharedMaterial();
    ASSERT_NE(broken, nullptr) << "bad keys are skipped, the rest loads";
    // None of the file's keys is usable, so what is left equals the defaults in every value.
    EXPECT_EQ(broken->Values(), PhysicsMaterial{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics/Broken.physicMaterial.json: \"bounciness\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics/Broken.physicMaterial.json: \"frictionCombine\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Physics/Broken.physicMaterial.json: unknown physics material key \"grip\""));
}

} // namespace
} // namespace tw::test
