#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

namespace tw
{
namespace
{

struct Builder
{
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv)
    {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    // Grid of (columns + 1) x (rows + 1) vertices from `first`, stitched into quads.
    void Grid(std::uint32_t first, int columns, int rows)
    {
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int r = 0; r < rows; ++r)
        {
            for (int c = 0; c < columns; ++c)
            {
                const std::uint32_t i =
                    first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                Quad(i, i + 1, i + stride + 1, i + stride);
            }
        }
    }
    std::shared_ptr<Mesh> Finish(const char* name)
    {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        MeshFactory::OrientTriangles(*mesh);
        return mesh;
    }
};

// Rings of a sphere split at the equator; the two halves move apart by `stretch` for a capsule.
std::shared_ptr<Mesh> RoundMesh(const char* name, float radius, float stretch, int segments)
{
    segments = std::max(segments, 4);
    int rings = std::max(segments / 2, 2);
    rings += rings % 2;
    Builder b;
    const float totalHeight = 2.0f * radius + stretch;
    for (int i = 0; i <= rings + (stretch > 0.0f ? 1 : 0); ++i)
    {
        // With a stretch, the equator ring appears twice: once for each half.
        const bool lowerHalf = stretch > 0.0f ? i > rings / 2 : false;
        const int ring = stretch > 0.0f && lowerHalf ? i - 1 : i;
        const float theta = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        const float y = std::cos(theta);
        const float s = std::sin(theta);
        const float offset = stretch > 0.0f ? (lowerHalf ? -0.5f * stretch : 0.5f * stretch) : 0.0f;
        for (int j = 0; j <= segments; ++j)
        {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n(s * std::cos(phi), y, s * std::sin(phi));
            const Vector3 p = n * radius + Vector3(0, offset, 0);
            b.Add(p, n, {static_cast<float>(j) / static_cast<float>(segments), 0.5f + p.y / totalHeight});
        }
    }
    b.Grid(0, segments, rings + (stretch > 0.0f ? 1 : 0));
    return b.Finish(name);
}

} // namespace

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments)
{
    return RoundMesh("Sphere", radius, 0.0f, segments);
}

std::shared_ptr<Mesh> MeshFactory::SphereWithLods(float radius)
{
    auto mesh = Sphere(radius, SPHERE_LOD_SEGMENTS[0]);
    std::vector<std::shared_ptr<const Mesh>> lods;
    for (int i = 1; i < SPHERE_LOD_COUNT; ++i)
    {
        lods.push_back(Sphere(radius, SPHERE_LOD_SEGMENTS[i]));
    }
    mesh->SetLods(std::move(lods));
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments)
{
    return RoundMesh("Capsule", radius, std::max(height - 2.0f * radius, 0.0f), segments);
}

std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size)
{
    Builder b;
    const Vector3 h = size * 0.5f;
    // Each face: normal, and the two in-plane axes.
    const Vector3 faces[6][3] = {
        {Vector3::Right(), Vector3::Forward(), Vector3::Up()},
        {Vector3::Left(), Vector3::Back(), Vector3::Up()},
        {Vector3::Up(), Vector3::Right(), Vector3::Forward()},
        {Vector3::Down(), Vector3::Right(), Vector3::Back()},
        {Vector3::Forward(), Vector3::Left(), Vector3::Up()},
        {Vector3::Back(), Vector3::Right(), Vector3::Up()},
    };
    for (const auto& f : faces)
    {
        const Vector3 n = f[0], u = f[1], v = f[2];
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h);
        const Vector3 dv = Vector3::Scale(v, h);
        const std::uint32_t a = b.Add(c - du - dv, n, {0, 0});
        const std::uint32_t bb = b.Add(c + du - dv, n, {1, 0});
        const std::uint32_t cc = b.Add(c + du + dv, n, {1, 1});
        const std::uint32_t d = b.Add(c - du + dv, n, {0, 1});
        b.Quad(a, bb, cc, d);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    Builder b;
    const float hy = height * 0.5f;
    for (int row = 0; row < 2; ++row)
    {
        for (int j = 0; j <= segments; ++j)
        {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n(std::cos(phi), 0, std::sin(phi));
            b.Add(n * radius + Vector3(0, row == 0 ? -hy : hy, 0), n,
                  {static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(row)});
        }
    }
    b.Grid(0, segments, 1);
    for (int cap = 0; cap < 2; ++cap)
    {
        const Vector3 n = cap == 0 ? Vector3::Down() : Vector3::Up();
        const std::uint32_t centre = b.Add(n * hy, n, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j)
        {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const float x = std::cos(phi), z = std::sin(phi);
            b.Add(Vector3(x * radius, n.y * hy, z * radius), n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
        }
        for (int j = 0; j < segments; ++j)
        {
            const auto first = centre + 1 + static_cast<std::uint32_t>(j);
            b.indices.insert(b.indices.end(), {centre, first, first + 1});
        }
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int subdivisions)
{
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    for (int r = 0; r <= subdivisions; ++r)
    {
        for (int c = 0; c <= subdivisions; ++c)
        {
            const float u = static_cast<float>(c) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(r) / static_cast<float>(subdivisions);
            b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
        }
    }
    b.Grid(0, subdivisions, subdivisions);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshFactory::Torus(float majorRadius, float minorRadius, int majorSegments,
                                         int minorSegments)
{
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    Builder b;
    for (int i = 0; i <= majorSegments; ++i)
    {
        const float u = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(majorSegments);
        for (int j = 0; j <= minorSegments; ++j)
        {
            const float v = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(minorSegments);
            const Vector3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            const Vector3 centre(majorRadius * std::cos(u), 0, majorRadius * std::sin(u));
            b.Add(centre + n * minorRadius, n,
                  {static_cast<float>(i) / static_cast<float>(majorSegments),
                   static_cast<float>(j) / static_cast<float>(minorSegments)});
        }
    }
    b.Grid(0, minorSegments, majorSegments);
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> MeshFactory::Quad()
{
    Builder b;
    const Vector3 n = Vector3::Back();
    const std::uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const std::uint32_t c1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t c2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t d = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(a, c1, c2, d);
    return b.Finish("Quad");
}

void MeshFactory::OrientTriangles(Mesh& mesh)
{
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    if (n.size() != v.size())
    {
        return;
    }
    std::vector<std::uint32_t> indices = mesh.Indices();
    bool changed = false;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= v.size() || b >= v.size() || c >= v.size())
        {
            continue;
        }
        const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f)
        {
            std::swap(indices[i + 1], indices[i + 2]);
            changed = true;
        }
    }
    if (changed)
    {
        mesh.SetIndices(std::move(indices));
    }
}

} // namespace tw
