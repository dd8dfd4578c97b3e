/*
 * Checks how MeshExtension fits a box collider around a mesh's vertices. One mesh goes through a
 * box with setter methods and a box with plain fields, and both must end with the same size and
 * centre. The remaining cases cover a single vertex and input without vertices.
 */
#include "util/MeshExtension.h"

#include <gtest/gtest.h>
#include <vector>

namespace tw
{
namespace
{

// Stand-ins for the physics layer's box collider, in both shapes the fitting accepts.
class SetterBox
{
public:
    void SetCenter(const Vector3& c) { m_center = c; }
    void SetSize(const Vector3& s) { m_size = s; }
    // These start values differ from the fitted results below, so a fit that writes nothing shows
    // up, and the empty-mesh test can recognise an untouched box.
    Vector3 m_center{9, 9, 9};
    Vector3 m_size{7, 7, 7};
};
struct FieldBox
{
    Vector3 center{9, 9, 9};
    Vector3 size{7, 7, 7};
};
struct VertexMesh
{
    std::vector<Vector3> vertices;
    const std::vector<Vector3>& Vertices() const { return vertices; }
};

void ExpectVector(const Vector3& actual, const Vector3& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

TEST(MeshExtension, BoxContainsTheVertices)
{
    // No single vertex holds the minimum or maximum on all axes. The minimum is (-1, -2, 1) and
    // the maximum (3, 5, 4), giving size (4, 7, 3).
    const VertexMesh mesh{{{-1, 0, 2}, {3, -2, 4}, {0, 5, 3}, {1, 1, 1}}};
    SetterBox box;
    MeshExtension::ConfigureBoxColliderToContain(mesh, box);
    ExpectVector(box.m_size, {4, 7, 3}, "size is max - min per axis");
    ExpectVector(box.m_center, {1, 1.5f, 2.5f}, "centre is the midpoint of min and max");

    FieldBox fields;
    MeshExtension::ConfigureBoxColliderToContain(mesh, fields);
    ExpectVector(fields.size, {4, 7, 3}, "field form: size");
    ExpectVector(fields.center, {1, 1.5f, 2.5f}, "field form: centre");

    const VertexMesh single{{{2, -3, 4}}};
    // The box still holds the previous fit, so a zero size proves it was overwritten.
    MeshExtension::ConfigureBoxColliderToContain(single, box);
    ExpectVector(box.m_size, {0, 0, 0}, "one vertex gives an empty box");
    ExpectVector(box.m_center, {2, -3, 4}, "centred on that vertex");
}

TEST(MeshExtension, EmptyMeshLeavesTheColliderUnchanged)
{
    const VertexMesh empty;
    SetterBox box;
    MeshExtension::ConfigureBoxColliderToContain(empty, box);
    ExpectVector(box.m_size, {7, 7, 7}, "size untouched");
    ExpectVector(box.m_center, {9, 9, 9}, "centre untouched");
    FieldBox fields;
    MeshExtension::ConfigureBoxColliderToContain(std::span<const Vector3>(), fields);
    ExpectVector(fields.size, {7, 7, 7}, "field form untouched");
}

} // namespace
} // namespace tw
