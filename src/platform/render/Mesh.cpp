/*
 * Stores a mesh's arrays, derives normals and bounds from them, and picks a level of detail. Each
 * array setter moves its vector in and raises the version; setting vertices also refreshes the
 * bounds. The setters do not compare array sizes, so the arrays may disagree while a mesh is being
 * filled, and Validate reports that on request.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace tw
{

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    m_vertices = std::move(vertices);
    m_sphereRadius = 0.0f; // new vertices need not make a sphere any more
    RecalculateBounds();
    ++m_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    m_normals = std::move(normals);
    ++m_version;
}

void Mesh::SetUVs(std::vector<Vector2> uvs)
{
    m_uvs = std::move(uvs);
    ++m_version;
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices)
{
    m_indices = std::move(indices);
    ++m_version;
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> normals(m_vertices.size(), Vector3::Zero());
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3)
    {
        const std::uint32_t a = m_indices[i], b = m_indices[i + 1], c = m_indices[i + 2];
        if (a >= m_vertices.size() || b >= m_vertices.size() || c >= m_vertices.size())
        {
            continue;
        }
        // The cross product is twice as long as the triangle's area, so summing it unnormalised
        // gives larger triangles more weight: a right angle with legs 2 and 3 adds a vector of
        // length 6.
        const Vector3 n = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
    {
        n = n.Normalized();
    }
    SetNormals(std::move(normals));
}

void Mesh::RecalculateBounds()
{
    if (m_vertices.empty())
    {
        m_bounds = Bounds();
        return;
    }
    Vector3 lo = m_vertices[0];
    Vector3 hi = m_vertices[0];
    for (const Vector3& v : m_vertices)
    {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    m_bounds = Bounds::MinMax(lo, hi);
}

std::string Mesh::Validate() const
{
    if (m_vertices.empty())
    {
        return "mesh has no vertices";
    }
    if (!m_normals.empty() && m_normals.size() != m_vertices.size())
    {
        return Concat(m_normals.size(), " normals for ", m_vertices.size(), " vertices");
    }
    if (!m_uvs.empty() && m_uvs.size() != m_vertices.size())
    {
        return Concat(m_uvs.size(), " uvs for ", m_vertices.size(), " vertices");
    }
    if (m_indices.empty() || m_indices.size() % 3 != 0)
    {
        return Concat("index count ", m_indices.size(), " is not a positive multiple of 3");
    }
    // The check above has ruled out an empty index array, so max_element has an element to point
    // at.
    const auto maxIndex = *std::max_element(m_indices.begin(), m_indices.end());
    if (maxIndex >= m_vertices.size())
    {
        return Concat("index ", maxIndex, " is out of range for ", m_vertices.size(), " vertices");
    }
    return {};
}

const Mesh& Mesh::Lod(int level) const
{
    if (level <= 0 || m_lods.empty())
    {
        return *this;
    }
    // With two entries, level 1 picks index 0, and level 5 is cut to 2 and picks index 1. A null
    // entry falls back to this mesh.
    const std::size_t i = std::min(static_cast<std::size_t>(level), m_lods.size()) - 1;
    return m_lods[i] ? *m_lods[i] : *this;
}

} // namespace tw
