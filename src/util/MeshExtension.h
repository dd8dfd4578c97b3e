#pragma once

#include "platform/math/Vector3.h"

#include <span>

namespace tw
{

// A box collider the fitting below can configure: either SetCenter/SetSize or public
// `center`/`size` members, in the collider's local (mesh) coordinates.
template <typename Box>
concept BoxWithSetters = requires(Box& box, const Vector3& v)
{
    box.SetCenter(v);
    box.SetSize(v);
};
template <typename Box>
concept BoxWithFields = requires(Box& box, const Vector3& v)
{
    box.center = v;
    box.size = v;
};
template <typename MeshT>
concept MeshWithVertices = requires(const MeshT& mesh)
{
    std::span<const Vector3>(mesh.Vertices());
};

// Fitting colliders around meshes.
class MeshExtension
{
public:
    // The smallest and largest x, y and z over the vertices; false (min and max untouched) when
    // there are none.
    static bool VertexBounds(std::span<const Vector3> vertices, Vector3& min, Vector3& max);

    // Sizes the box to (max - min) of the vertices and centres it on their midpoint, in mesh
    // coordinates. A mesh without vertices leaves the box as it was.
    template <typename Box>
    requires BoxWithSetters<Box> || BoxWithFields<Box>
    static void ConfigureBoxColliderToContain(std::span<const Vector3> vertices, Box& boxCollider)
    {
        Vector3 min;
        Vector3 max;
        if (!VertexBounds(vertices, min, max))
        {
            return;
        }
        const Vector3 size = max - min;
        const Vector3 center = (min + max) * 0.5f;
        if constexpr (BoxWithSetters<Box>)
        {
            boxCollider.SetSize(size);
            boxCollider.SetCenter(center);
        }
        else
        {
            boxCollider.size = size;
            boxCollider.center = center;
        }
    }

    template <MeshWithVertices MeshT, typename Box>
    requires BoxWithSetters<Box> || BoxWithFields<Box>
    static void ConfigureBoxColliderToContain(const MeshT& mesh, Box& boxCollider)
    {
        ConfigureBoxColliderToContain(std::span<const Vector3>(mesh.Vertices()), boxCollider);
    }
};

} // namespace tw
