#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/GpuResource.h"
#include "platform/render/UniqueId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw
{

// Indexed triangle mesh. Triangles are wound so that Cross(b - a, c - a) points out of the
// surface, which the left-handed view sees as clockwise on screen. Normals and UVs are per
// vertex; a mesh without normals gets them from RecalculateNormals. Editing any array bumps the
// version so the backend uploads again on the next draw.
class Mesh
{
public:
    Mesh() = default;

    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Name() const { return m_name; }

    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uvs);
    void SetIndices(std::vector<std::uint32_t> indices);

    const std::vector<Vector3>& Vertices() const { return m_vertices; }
    const std::vector<Vector3>& Normals() const { return m_normals; }
    const std::vector<Vector2>& UVs() const { return m_uvs; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    std::size_t TriangleCount() const { return m_indices.size() / 3; }

    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return m_bounds; }

    // Empty string when the arrays agree (normals and UVs empty or one per vertex, index count a
    // multiple of three, every index in range); otherwise what is wrong.
    std::string Validate() const;

    // Lower levels of detail: Lod(0) is this mesh, Lod(n) the n-th coarser one, and a level past
    // the last gives the coarsest.
    void SetLods(std::vector<std::shared_ptr<const Mesh>> lods) { m_lods = std::move(lods); }
    const Mesh& Lod(int level) const;
    int LodCount() const { return 1 + static_cast<int>(m_lods.size()); }

    // The radius when the mesh stands for a sphere round its origin, which a renderer may then
    // draw exactly instead of as triangles; 0 for every other mesh, and after new vertices.
    void SetSphereRadius(float radius) { m_sphereRadius = radius; }
    float SphereRadius() const { return m_sphereRadius; }

    std::uint32_t Version() const { return m_version; }
    const GpuSlot& Gpu() const { return m_gpu; }
    // Unique for the run; the renderer sorts and batches by it.
    std::uint32_t Id() const { return m_id.Value(); }

private:
    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uvs;
    std::vector<std::uint32_t> m_indices;
    std::vector<std::shared_ptr<const Mesh>> m_lods;
    float m_sphereRadius = 0.0f;
    Bounds m_bounds;
    std::uint32_t m_version = 1;
    GpuSlot m_gpu;
    UniqueId m_id;
};

} // namespace tw
