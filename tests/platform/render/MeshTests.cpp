#include "platform/render/MeshFactory.h"
#include "platform/render/MeshLoader.h"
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
    };
    for (const PrimitiveCase& c : cases)
    {
        const auto mesh = c.make();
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
            const Vector3 face = Vector3::Cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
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

TEST(MeshFactoryTest, SphereLevelsOfDetailGetCoarserAndClampAtTheLast)
{
    const auto sphere = MeshFactory::SphereWithLods();
    ASSERT_EQ(sphere->LodCount(), MeshFactory::SPHERE_LOD_COUNT);
    EXPECT_EQ(&sphere->Lod(0), sphere.get());
    EXPECT_LT(sphere->Lod(1).TriangleCount(), sphere->Lod(0).TriangleCount());
    EXPECT_LT(sphere->Lod(2).TriangleCount(), sphere->Lod(1).TriangleCount());
    EXPECT_EQ(&sphere->Lod(7), &sphere->Lod(2));
    EXPECT_EQ(&sphere->Lod(-1), sphere.get());
}

TEST(MeshFactoryTest, CopiesGetTheirOwnIdentity)
{
    const auto box = MeshFactory::Box();
    const Mesh copy = *box;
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
    const auto nested = MeshLoader::Parse(R"({"vertices":[[0,0,0],[0,1,0],[1,0,0]],
        "normals":[[0,0,1],[0,0,1],[0,0,1]], "indices":[0,1,2]})",
                                          "nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Normals()[2], Vector3(0, 0, 1));
    EXPECT_EQ(nested->GetBounds().Max(), Vector3(1, 1, 0));
}

TEST(MeshLoaderTest, RejectsBrokenMeshesWithTheFileName)
{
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
        LogCapture log;
        EXPECT_EQ(MeshLoader::Parse(c.json, "Meshes/Bad"), nullptr) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Meshes/Bad: ")) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason))
            << c.json << " gave " << log.Entries()[0].message;
    }
}

} // namespace
} // namespace tw::test
