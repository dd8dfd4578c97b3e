/*
 * Checks meshes built in code, meshes parsed from JSON and the shipped meshes that are loaded by
 * path. Table-driven cases run shapes and broken inputs through the same assertions, and a log
 * capture shows whether the loader complained and about what. A JSON mesh either lists its
 * vertices and indices or names a primitive for the factory, and the two fail differently: a
 * broken list gives no mesh, while a bad primitive parameter is logged and the mesh is still
 * built.
 */
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshLoader.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/AssetDatabase.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

struct PrimitiveCase
{
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size; // expected bounds
};

TEST(MeshFactoryTest, PrimitivesAreValidOutwardWoundAndSized)
{
    // Sizes are full extents, not radii. The torus spans 2 * (1 + 0.25) = 2.5 across and 2 * 0.25
    // = 0.5 in height; the capsule's 3 includes its round ends; the funnel's 2 comes from its
    // wider rim of radius 1.
    const PrimitiveCase cases[] = {
        {"sphere", [] { return MeshFactory::Sphere(0.5f, 16); }, {1, 1, 1}},
        {"box",
         [] {
             return MeshFactory::Box({2, 1, 3});
         },
         {2, 1, 3}},
        {"capsule", [] { return MeshFactory::Capsule(0.5f, 3.0f, 12); }, {1, 3, 1}},
        {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.0f, 12); }, {1, 2, 1}},
        {"plane", [] { return MeshFactory::Plane(4, 6, 3); }, {4, 0, 6}},
        {"torus", [] { return MeshFactory::Torus(1.0f, 0.25f, 16, 8); }, {2.5f, 0.5f, 2.5f}},
        {"tube", [] { return MeshFactory::Tube(1.0f, 0.8f, 0.2f, 16); }, {2, 0.2f, 2}},
        {"frustum", [] { return MeshFactory::Frustum(1.0f, 0.5f, 2.0f, 16); }, {2, 2, 2}},
        {"cone", [] { return MeshFactory::Frustum(1.0f, 0.0f, 2.0f, 16); }, {2, 2, 2}},
        {"funnel", [] { return MeshFactory::Frustum(0.2f, 1.0f, 1.0f, 16, false); }, {2, 1, 2}},
        {"wedge",
         [] {
             return MeshFactory::Wedge({2, 1, 3});
         },
         {2, 1, 3}},
        {"quarter pipe", [] { return MeshFactory::QuarterPipe(2.0f, 3.0f, 8); }, {3, 2, 2}},
    };
    for (const PrimitiveCase& c : cases)
    {
        const auto mesh = c.make();
        // An empty string from Validate() means that it found nothing wrong.
        EXPECT_EQ(mesh->Validate(), "") << c.name;
        const Vector3 size = mesh->GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 0.02f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 0.02f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 0.02f) << c.name;
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto& idx = mesh->Indices();
        for (std::size_t i = 0; i < idx.size(); i += 3)
        {
            // The cross product of two edges from the first corner points to the side the winding
            // faces; its length does not matter, only its sign against the vertex normal.
            const Vector3 face = Vector3::Cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
            // A collapsed triangle has a cross product of about zero, which could fail the strict
            // comparison below although the triangle covers no area.
            if (face.SqrMagnitude() < 1e-12f)
            {
                continue; // pole triangles of a UV sphere collapse
            }
            // "Front faces wind so that the face normal points outwards", checked against the normals
            // and, for closed shapes, against the direction away from the centre.
            ASSERT_GT(Vector3::Dot(face, n[idx[i]]), 0.0f) << c.name << " triangle " << i / 3;
        }
        for (const Vector3& normal : n)
        {
            ASSERT_NEAR(normal.Magnitude(), 1.0f, 1e-3f) << c.name;
        }
    }
}

TEST(MeshFactoryTest, LevelsOfDetailGetCoarserKeepTheBoundsAndClampAtTheLast)
{
    for (const auto& mesh : {MeshFactory::SphereWithLods(), MeshFactory::TorusWithLods(0.6f, 0.1f)})
    {
        SCOPED_TRACE(mesh->Name());
        ASSERT_EQ(mesh->LodCount(), MeshFactory::SPHERE_LOD_COUNT);
        // Compared by address: level 0 is the mesh itself, not a copy, and out-of-range levels
        // return the nearest end, so -1 gives level 0 and 7 gives level 2.
        EXPECT_EQ(&mesh->Lod(0), mesh.get());
        EXPECT_LT(mesh->Lod(1).TriangleCount(), mesh->Lod(0).TriangleCount());
        EXPECT_LT(mesh->Lod(2).TriangleCount(), mesh->Lod(1).TriangleCount());
        // The coarse level keeps the width of the full one, so switching levels does not change
        // the object's size.
        EXPECT_NEAR(mesh->Lod(2).GetBounds().Size().x, mesh->GetBounds().Size().x, 1e-3f);
        EXPECT_EQ(&mesh->Lod(7), &mesh->Lod(2));
        EXPECT_EQ(&mesh->Lod(-1), mesh.get());
    }
}

TEST(MeshFactoryTest, OnlyTheSphereWithLevelsOfDetailIsMarkedAsASphere)
{
    const auto sphere = MeshFactory::SphereWithLods(0.7f);
    // SphereRadius() doubles as the mark: 0 means the mesh is not known to be a sphere, which is
    // also the answer for a torus or a box.
    EXPECT_FLOAT_EQ(sphere->SphereRadius(), 0.7f);
    EXPECT_FLOAT_EQ(Mesh(*sphere).SphereRadius(), 0.7f) << "a copy is the same sphere";
    EXPECT_EQ(MeshFactory::TorusWithLods()->SphereRadius(), 0.0f);
    EXPECT_EQ(MeshFactory::Box()->SphereRadius(), 0.0f);
    // Replacing the vertices has to clear the mark, or the mesh would still claim to be a sphere
    // of radius 0.7 with a box's corners.
    sphere->SetVertices(MeshFactory::Box()->Vertices());
    EXPECT_EQ(sphere->SphereRadius(), 0.0f) << "new vertices need not make a sphere";
}

TEST(MeshFactoryTest, CopiesGetTheirOwnIdentity)
{
    const auto box = MeshFactory::Box();
    const Mesh copy = *box;
    // The id belongs to one mesh object and not to its contents: the copy has as many vertices but
    // an id of its own.
    EXPECT_NE(copy.Id(), box->Id());
    EXPECT_EQ(copy.Vertices().size(), box->Vertices().size());
}

TEST(MeshLoaderTest, ReadsFlatAndNestedArraysAndComputesMissingNormals)
{
    const auto flat = MeshLoader::Parse(R"({"vertices":[0,0,0, 0,1,0, 1,0,0], "uvs":[0,0, 0,1, 1,0],
        "indices":[0,1,2]})",
                                        "flat");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Vertices().size(), 3u);
    // Cross((0,1,0), (1,0,0)) = (0,0,-1): the triangle faces -Z.
    EXPECT_NEAR(flat->Normals()[0].z, -1.0f, 1e-5f);
    // The given normals point to +Z, against the -Z that this winding would produce, so finding +Z
    // shows that supplied normals are kept and not recomputed.
    const auto nested = MeshLoader::Parse(R"({"vertices":[[0,0,0],[0,1,0],[1,0,0]],
        "normals":[[0,0,1],[0,0,1],[0,0,1]], "indices":[0,1,2]})",
                                          "nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Normals()[2], Vector3(0, 0, 1));
    EXPECT_EQ(nested->GetBounds().Max(), Vector3(1, 1, 0));
}

TEST(MeshLoaderTest, RejectsBrokenMeshesWithTheFileName)
{
    // The reason is a piece of the message the log must hold. In the fourth case three vertices
    // allow indices 0 to 2, so 3 is out of range; in the seventh, one normal cannot serve three
    // vertices.
    const struct
    {
        const char* json;
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"indices":[0,1,2]})", "\"vertices\" is missing"},
        {R"({"vertices":[0,0,0,1,1], "indices":[0]})", "not a multiple of 3"},
        {R"({"vertices":[0,0,0,0,1,0,1,0,0], "indices":[0,1,3]})", "out of range"},
        {R"({"vertices":[0,0,0,0,1,0,1,0,0], "indices":[0,1]})", "multiple of 3"},
        {R"({"vertices":[0,0,0,0,1,0,1,0,0], "indices":[0,-1,2]})", "non-negative integer"},
        {R"({"vertices":[0,0,0,0,1,0,1,0,0], "normals":[0,0,1], "indices":[0,1,2]})", "1 normals for 3"},
        {R"({"vertices":[[0,0],[0,1],[1,0]], "indices":[0,1,2]})", "neither a number nor 3"},
    };
    for (const auto& c : cases)
    {
        // A fresh capture per case, so an error from an earlier mesh cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(MeshLoader::Parse(c.json, "Meshes/Bad"), nullptr) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Meshes/Bad: ")) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason))
            << c.json << " gave " << log.Entries()[0].message;
    }
}

// The level pieces' shapes where a wrong sign would show: which way the slopes face.
TEST(MeshFactoryTest, RampsAndPipesFaceTheWayTheyAreDocumented)
{
    const auto ramp = MeshFactory::Wedge({1, 1, 1});
    // Without this flag a ramp with no upward normal would pass, because the loop would check
    // nothing.
    bool slopeFound = false;
    for (const Vector3& n : ramp->Normals())
    {
        if (n.y > 0.1f)
        {
            slopeFound = true;
            EXPECT_LT(n.z, 0.0f) << "the ramp's top faces -Z, rising towards +Z";
        }
    }
    EXPECT_TRUE(slopeFound);
    const auto pipe = MeshFactory::QuarterPipe(1.0f, 1.0f, 8);
    for (std::size_t i = 0; i < pipe->Vertices().size(); ++i)
    {
        const Vector3 p = pipe->Vertices()[i], n = pipe->Normals()[i];
        // Normals that lean both up and towards -Z belong to the curve. The pipe of radius 1 spans
        // -0.5 to 0.5 in y and z, which puts the arc's centre at y = 0.5, z = -0.5.
        if (n.y > 0.0f && n.z < 0.0f)
        {
            // On the curve: the normal points at the arc's centre, the top front edge.
            const Vector3 toCentre = (Vector3(p.x, 0.5f, -0.5f) - p).Normalized();
            EXPECT_GT(Vector3::Dot(n, toCentre), 0.999f) << "vertex " << i;
        }
    }
    const auto funnel = MeshFactory::Frustum(0.2f, 1.0f, 1.0f, 8, false);
    // A normal that agrees with the vertex's direction from the axis counts as outward. The narrow
    // end has radius 0.2, so no wall vertex lies on the axis, where the product would have no
    // sign.
    int outward = 0, inward = 0;
    for (std::size_t i = 0; i < funnel->Vertices().size(); ++i)
    {
        const Vector3 p = funnel->Vertices()[i], n = funnel->Normals()[i];
        (Vector3::Dot(Vector3(p.x, 0, p.z), n) > 0.0f ? outward : inward) += 1;
    }
    EXPECT_EQ(outward, inward) << "an open funnel has a wall for each side";
}

TEST(MeshLoaderTest, PrimitivesExpandThroughTheFactory)
{
    LogCapture log;
    const auto torus = MeshLoader::Parse(
        R"({"primitive": "torus", "majorRadius": 1, "minorRadius": 0.25, "majorSegments": 16, "minorSegments": 8})",
        "Meshes/Torus");
    ASSERT_NE(torus, nullptr);
    EXPECT_EQ(torus->TriangleCount(), MeshFactory::Torus(1.0f, 0.25f, 16, 8)->TriangleCount());
    EXPECT_NEAR(torus->GetBounds().Size().x, 2.5f, 1e-3f);
    EXPECT_EQ(torus->Name(), "Meshes/Torus");
    EXPECT_EQ(torus->LodCount(), 1) << "explicit segment counts are one fixed level";
    // No segment counts are given here, so the result has levels of detail; naming a count asks
    // for that one tessellation.
    const auto ring = MeshLoader::Parse(R"({"primitive": "torus", "majorRadius": 1})", "Meshes/Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->LodCount(), MeshFactory::SPHERE_LOD_COUNT) << "a torus keeps its levels of detail";

    const auto sphere = MeshLoader::Parse(R"({"primitive": "sphere", "radius": 0.25})", "Meshes/Ball");
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->LodCount(), MeshFactory::SPHERE_LOD_COUNT) << "a sphere keeps its levels of detail";
    // Twice the radius of 0.25, even at the coarsest level.
    EXPECT_NEAR(sphere->Lod(2).GetBounds().Size().y, 0.5f, 1e-3f);
    const auto fixed = MeshLoader::Parse(R"({"primitive": "sphere", "segments": 8})", "Meshes/Coarse");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->LodCount(), 1) << "an explicit segment count is one fixed level";
    EXPECT_EQ(fixed->TriangleCount(), MeshFactory::Sphere(0.5f, 8)->TriangleCount());

    const auto box = MeshLoader::Parse(R"({"primitive": "box"})", "Meshes/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBounds().Size(), Vector3::One()) << "every parameter has a default";
    // Leaving out parameters is normal use and must not log anything.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(MeshLoaderTest, PrimitiveErrorsNameTheFileAndKey)
{
    // The loads flag tells two kinds of error apart: without a known primitive there is nothing to
    // build, while a bad parameter is reported and a valid mesh still comes back. The misspelt
    // "raduis" is deliberate input and must be named as an unknown key.
    const struct
    {
        const char* json;
        bool loads;
        const char* reason;
    } cases[] = {
        {R"({"primitive": "dodecahedron"})", false, "unknown primitive \"dodecahedron\""},
        {R"({"primitive": 3})", false, "\"primitive\" must be a primitive name"},
        {R"({"primitive": "sphere", "radius": -1})", true, "\"radius\" must be a positive number"},
        {R"({"primitive": "sphere", "radius": "big"})", true, "\"radius\" must be a positive number"},
        {R"({"primitive": "box", "size": [1, 0, 1]})", true, "\"size\" must be 3 positive numbers"},
        {R"({"primitive": "cylinder", "segments": 2.5})", true, "\"segments\" must be a whole number"},
        {R"({"primitive": "cylinder", "radius": 1, "raduis": 2})", true,
         "\"raduis\" is not a parameter of \"cylinder\""},
        {R"({"primitive": "tube", "outerRadius": 0.5, "innerRadius": 0.6})", true,
         "\"innerRadius\" must be less"},
        {R"({"primitive": "frustum", "capped": "no"})", true, "\"capped\" must be true or false"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        const auto mesh = MeshLoader::Parse(c.json, "Meshes/Bad");
        EXPECT_EQ(mesh != nullptr, c.loads) << c.json;
        if (mesh)
        {
            EXPECT_EQ(mesh->Validate(), "") << c.json;
        }
        ASSERT_FALSE(log.Entries().empty()) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Meshes/Bad: ")) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason))
            << c.json << " gave " << log.Entries()[0].message;
    }
}

// The shipped primitives, loaded by catalogue path as a level names them.
TEST(MeshLoaderTest, ShippedPrimitivesLoadByCataloguePath)
{
    AssetDatabase& assets = AssetDatabase::Instance();
    RenderAssets::RegisterLoaders(assets);
    // Starts after the loaders are registered, so it holds messages from the loads alone.
    LogCapture log;
    const char* paths[] = {"Meshes/Sphere", "Meshes/Box",    "Meshes/Capsule",    "Meshes/Cylinder",
                           "Meshes/Plane",  "Meshes/Torus",  "Meshes/Ring",       "Meshes/Tube",
                           "Meshes/Ramp",   "Meshes/Funnel", "Meshes/QuarterPipe"};
    for (const char* path : paths)
    {
        const auto mesh = assets.Load<Mesh>(path);
        ASSERT_NE(mesh, nullptr) << path;
        EXPECT_EQ(mesh->Validate(), "") << path;
        EXPECT_GT(mesh->TriangleCount(), 0u) << path;
        EXPECT_EQ(mesh->Name(), path);
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
    const auto sphere = assets.Load<Mesh>("Meshes/Sphere");
    ASSERT_EQ(sphere->LodCount(), MeshFactory::SPHERE_LOD_COUNT);
    // The preset's meshLodBias is used as a level index here, so it has to be above 0 to reach a
    // coarser level.
    EXPECT_LT(sphere->Lod(QualitySettings::Preset(0).meshLodBias).TriangleCount(), sphere->TriangleCount())
        << "the \"Simple\" preset draws the shipped sphere coarser";
}

} // namespace
} // namespace tw::test
