/*
 * Builds primitive meshes centred on the origin from formulas for position, normal and UV. Each
 * shape collects its vertices and indices in a Builder, largely as grids, discs and quads, and
 * Finish moves them into a Mesh. The shapes need not care about winding, because Finish has
 * OrientTriangles turn each triangle to agree with its vertex normals; correct normals are
 * therefore what a new shape must supply. Surfaces that meet at a sharp edge get separate
 * vertices, and round ones repeat their first column at the seam.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

namespace tw
{
namespace
{

// Collects the arrays of one mesh. Add appends to vertices, normals and uvs together, so the three
// stay equally long, as OrientTriangles needs. Finish moves the arrays out, so a Builder serves
// for one mesh.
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
        // Splits the quad along a-c. The corners must go round the quad, but either direction will
        // do, since Finish settles the winding.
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
                // With 2 columns the stride is 3, so a grid starting at vertex 0 has 0, 1, 4, 3 as
                // its first quad and 1, 2, 5, 4 as its second.
                const std::uint32_t i =
                    first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                Quad(i, i + 1, i + stride + 1, i + stride);
            }
        }
    }
    // Flat cap of `radius` at height `y`, facing up or down.
    void Disc(float radius, float y, bool up, int segments)
    {
        const Vector3 n = up ? Vector3::Up() : Vector3::Down();
        const std::uint32_t centre = Add(Vector3(0, y, 0), n, {0.5f, 0.5f});
        // The rim loop goes one past the last segment and repeats the first rim point after a full
        // turn. Thus 3 segments make 4 rim vertices, and the triangles below need no wrap-around.
        for (int j = 0; j <= segments; ++j)
        {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const float x = std::cos(phi), z = std::sin(phi);
            Add(Vector3(x * radius, y, z * radius), n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
        }
        for (int j = 0; j < segments; ++j)
        {
            const auto first = centre + 1 + static_cast<std::uint32_t>(j);
            indices.insert(indices.end(), {centre, first, first + 1});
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
        // Comes last because it reads the vertices, normals and indices set above.
        MeshFactory::OrientTriangles(*mesh);
        return mesh;
    }
};

// Rings of a sphere split at the equator; the two halves move apart by `stretch` for a capsule.
std::shared_ptr<Mesh> RoundMesh(const char* name, float radius, float stretch, int segments)
{
    // The ring count is rounded up to an even number so that one ring falls exactly on the
    // equator, where a capsule is split: 6 segments give 3 rings, which become 4.
    segments = std::max(segments, 4);
    int rings = std::max(segments / 2, 2);
    rings += rings % 2;
    Builder b;
    const float totalHeight = 2.0f * radius + stretch;
    // Rows run from pole to pole inclusive, one more than the number of rings, and a stretch adds
    // another for the doubled equator.
    for (int i = 0; i <= rings + (stretch > 0.0f ? 1 : 0); ++i)
    {
        // With a stretch, the equator ring appears twice: once for each half.
        const bool lowerHalf = stretch > 0.0f ? i > rings / 2 : false;
        // With 4 rings and a stretch, rows 0 to 5 use rings 0, 1, 2, 2, 3, 4. The band between the
        // two copies of ring 2 becomes the capsule's straight wall.
        const int ring = stretch > 0.0f && lowerHalf ? i - 1 : i;
        const float theta = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        const float y = std::cos(theta);
        const float s = std::sin(theta);
        const float offset = stretch > 0.0f ? (lowerHalf ? -0.5f * stretch : 0.5f * stretch) : 0.0f;
        for (int j = 0; j <= segments; ++j)
        {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            // At a pole s is about 0, so the whole row gathers at one point. Its vertices stay
            // separate and keep their own u, and one triangle of each quad there has almost no
            // area.
            const Vector3 n(s * std::cos(phi), y, s * std::sin(phi));
            const Vector3 p = n * radius + Vector3(0, offset, 0);
            // Here v follows height, not angle: the top pole lies at radius + stretch / 2, half of
            // totalHeight, and gets 1, while the bottom pole gets 0.
            b.Add(p, n, {static_cast<float>(j) / static_cast<float>(segments), 0.5f + p.y / totalHeight});
        }
    }
    b.Grid(0, segments, rings + (stretch > 0.0f ? 1 : 0));
    return b.Finish(name);
}

// Level 0 of `build`, carrying levels 1 to SPHERE_LOD_COUNT - 1 as its levels of detail.
template <typename Build> std::shared_ptr<Mesh> WithLods(Build build)
{
    auto mesh = build(0);
    std::vector<std::shared_ptr<const Mesh>> lods;
    for (int level = 1; level < MeshFactory::SPHERE_LOD_COUNT; ++level)
    {
        // Pushed in level order, because Mesh::Lod(n) reads entry n - 1 and must find build(n)
        // there.
        lods.push_back(build(level));
    }
    mesh->SetLods(std::move(lods));
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments)
{
    return RoundMesh("Sphere", radius, 0.0f, segments);
}

std::shared_ptr<Mesh> MeshFactory::SphereWithLods(float radius)
{
    auto sphere = WithLods([radius](int level) { return Sphere(radius, SPHERE_LOD_SEGMENTS[level]); });
    // Must follow the build, because SetVertices clears the radius. Only level 0 carries it; the
    // coarser meshes keep 0.
    sphere->SetSphereRadius(radius);
    return sphere;
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments)
{
    // The height includes the round ends: radius 0.5 and height 2 leave a straight part of 1. A
    // height below the diameter gives a plain sphere.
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
        // The half size is applied per axis. For size (2, 4, 6) the right face has its centre at
        // (1, 0, 0), du = (0, 0, 3) and dv = (0, 2, 0), so its corners lie at y 2 or -2 and z 3 or
        // -3.
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h);
        const Vector3 dv = Vector3::Scale(v, h);
        // Four new vertices for each face, 24 in all, let every face keep a flat normal and a full
        // UV square.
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
        // The last column lies on the first but has u = 1 instead of 0; sharing vertices would
        // squeeze the whole texture backwards into the last quad.
        for (int j = 0; j <= segments; ++j)
        {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n(std::cos(phi), 0, std::sin(phi));
            b.Add(n * radius + Vector3(0, row == 0 ? -hy : hy, 0), n,
                  {static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(row)});
        }
    }
    b.Grid(0, segments, 1);
    // The caps bring their own vertices, since the wall's normals point sideways and the caps need
    // vertical ones.
    b.Disc(radius, -hy, false, segments);
    b.Disc(radius, hy, true, segments);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int subdivisions)
{
    // The lower limit also keeps the divisions below from dividing by zero. Two subdivisions give
    // 3 x 3 vertices and 4 quads.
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
            // Here u goes round the ring and v round its tube. With radii 1 and 0.25 at u = 0, v =
            // 0 gives x = 1.25 on the outer edge, and half a turn of v gives x = 0.75 on the inner
            // one.
            const Vector3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            const Vector3 centre(majorRadius * std::cos(u), 0, majorRadius * std::sin(u));
            b.Add(centre + n * minorRadius, n,
                  {static_cast<float>(i) / static_cast<float>(majorSegments),
                   static_cast<float>(j) / static_cast<float>(minorSegments)});
        }
    }
    // The inner loop above runs over the minor segments, so they are the columns. Swapping the two
    // counts would give a wrong stride whenever they differ.
    b.Grid(0, minorSegments, majorSegments);
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> MeshFactory::TorusWithLods(float majorRadius, float minorRadius)
{
    // WithLods counts up to SPHERE_LOD_COUNT for tori as well, so TORUS_LOD_SEGMENTS needs a row
    // for each of those levels.
    return WithLods(
        [=](int level) {
            return Torus(majorRadius, minorRadius, TORUS_LOD_SEGMENTS[level][0],
                         TORUS_LOD_SEGMENTS[level][1]);
        });
}

std::shared_ptr<Mesh> MeshFactory::Tube(float outerRadius, float innerRadius, float height, int segments)
{
    segments = std::max(segments, 3);
    outerRadius = std::max(outerRadius, 1e-4f);
    // Relies on the outer radius being positive already, so the clamp's limits are in order. An
    // inner radius of 2 in a tube of 1 becomes 0.999, which leaves the rims a little width.
    innerRadius = std::clamp(innerRadius, 0.0f, outerRadius * 0.999f);
    const float hy = height * 0.5f;
    Builder b;
    // Outer and inner walls, then the top and bottom rims; each surface has its own vertices so
    // the edges stay sharp.
    for (int wall = 0; wall < 2; ++wall)
    {
        const float radius = wall == 0 ? outerRadius : innerRadius;
        // The inner wall's normals point towards the axis. Both walls are stitched in the same
        // direction, and OrientTriangles turns the one that disagrees with its normals.
        const float facing = wall == 0 ? 1.0f : -1.0f;
        // Grid must be told where this surface begins, as earlier surfaces may already be in the
        // builder.
        const auto first = static_cast<std::uint32_t>(b.vertices.size());
        for (int row = 0; row < 2; ++row)
        {
            for (int j = 0; j <= segments; ++j)
            {
                const float u = static_cast<float>(j) / static_cast<float>(segments);
                const float phi = 2.0f * Mathf::PI * u;
                const Vector3 radial(std::cos(phi), 0, std::sin(phi));
                b.Add(radial * radius + Vector3(0, row == 0 ? -hy : hy, 0), radial * facing,
                      {u, static_cast<float>(row)});
            }
        }
        b.Grid(first, segments, 1);
    }
    for (int rim = 0; rim < 2; ++rim)
    {
        const Vector3 n = rim == 0 ? Vector3::Down() : Vector3::Up();
        const auto first = static_cast<std::uint32_t>(b.vertices.size());
        for (int ring = 0; ring < 2; ++ring)
        {
            const float radius = ring == 0 ? innerRadius : outerRadius;
            for (int j = 0; j <= segments; ++j)
            {
                const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
                const float x = std::cos(phi), z = std::sin(phi);
                // UVs are scaled by the outer radius, so a rim maps like a disc with a hole: with
                // radii 2 and 1, the outer edge lies 0.5 from the UV centre and the inner edge
                // 0.25.
                const float r = radius / outerRadius * 0.5f;
                b.Add(Vector3(x * radius, n.y * hy, z * radius), n, {0.5f + r * x, 0.5f + r * z});
            }
        }
        b.Grid(first, segments, 1);
    }
    return b.Finish("Tube");
}

std::shared_ptr<Mesh> MeshFactory::Frustum(float bottomRadius, float topRadius, float height, int segments,
                                           bool capped)
{
    segments = std::max(segments, 3);
    bottomRadius = std::max(bottomRadius, 0.0f);
    topRadius = std::max(topRadius, 0.0f);
    // Two zero radii would shrink the wall to a line, so the shape becomes a cone with a base
    // radius of 0.5 instead.
    if (bottomRadius + topRadius <= 0.0f)
    {
        bottomRadius = 0.5f;
    }
    const float hy = height * 0.5f;
    // The wall's normal tilts up by the slope of the side.
    const float slope = (bottomRadius - topRadius) / std::max(height, 1e-6f);
    // Together, nr and ny are the vector (1, slope) scaled to unit length. Bottom radius 1, top
    // radius 0 and height 1 give slope 1 and about 0.707 for both, a normal tilted up by 45
    // degrees; equal radii give a level one.
    const float ny = slope / std::sqrt(1.0f + slope * slope);
    const float nr = 1.0f / std::sqrt(1.0f + slope * slope);
    Builder b;
    // Without caps the inside is open to view, so the wall is built a second time with reversed
    // normals, and Finish gives that copy the opposite winding.
    for (int side = 0; side < (capped ? 1 : 2); ++side)
    {
        const float facing = side == 0 ? 1.0f : -1.0f;
        const auto first = static_cast<std::uint32_t>(b.vertices.size());
        for (int row = 0; row < 2; ++row)
        {
            const float radius = row == 0 ? bottomRadius : topRadius;
            for (int j = 0; j <= segments; ++j)
            {
                const float u = static_cast<float>(j) / static_cast<float>(segments);
                const float phi = 2.0f * Mathf::PI * u;
                const float x = std::cos(phi), z = std::sin(phi);
                b.Add(Vector3(x * radius, row == 0 ? -hy : hy, z * radius),
                      Vector3(x * nr, ny, z * nr) * facing, {u, static_cast<float>(row)});
            }
        }
        b.Grid(first, segments, 1);
    }
    for (int cap = 0; capped && cap < 2; ++cap)
    {
        const float radius = cap == 0 ? bottomRadius : topRadius;
        // A cone's tip gets no cap, since a disc of radius 0 would add only triangles without
        // area.
        if (radius <= 0.0f)
        {
            continue;
        }
        b.Disc(radius, cap == 0 ? -hy : hy, cap == 1, segments);
    }
    return b.Finish(capped ? "Frustum" : "Funnel");
}

std::shared_ptr<Mesh> MeshFactory::Wedge(const Vector3& size)
{
    const Vector3 h = size * 0.5f;
    Builder b;
    auto quad =
        [&b](const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& n)
    {
        const std::uint32_t a = b.Add(p0, n, {0, 0});
        const std::uint32_t c1 = b.Add(p1, n, {1, 0});
        const std::uint32_t c2 = b.Add(p2, n, {1, 1});
        const std::uint32_t d = b.Add(p3, n, {0, 1});
        b.Quad(a, c1, c2, d);
    };
    const Vector3 frontLeft(-h.x, -h.y, -h.z), frontRight(h.x, -h.y, -h.z);
    const Vector3 backLeft(-h.x, -h.y, h.z), backRight(h.x, -h.y, h.z);
    const Vector3 topLeft(-h.x, h.y, h.z), topRight(h.x, h.y, h.z);
    quad(frontLeft, frontRight, backRight, backLeft, Vector3::Down());
    quad(backLeft, backRight, topRight, topLeft, Vector3::Forward());
    // The normal is at right angles to a ramp that rises size.y over a depth of size.z: height 3
    // and depth 4 give (0, 0.8, -0.6).
    quad(frontLeft, frontRight, topRight, topLeft, Vector3(0, size.z, -size.y).Normalized());
    for (int side = 0; side < 2; ++side)
    {
        const float x = side == 0 ? -h.x : h.x;
        const Vector3 n = side == 0 ? Vector3::Left() : Vector3::Right();
        const std::uint32_t a = b.Add({x, -h.y, -h.z}, n, {0, 0});
        const std::uint32_t c1 = b.Add({x, -h.y, h.z}, n, {1, 0});
        const std::uint32_t c2 = b.Add({x, h.y, h.z}, n, {1, 1});
        // The ends are single triangles, so they are added directly and not through the quad
        // helper.
        b.indices.insert(b.indices.end(), {a, c1, c2});
    }
    return b.Finish("Wedge");
}

std::shared_ptr<Mesh> MeshFactory::QuarterPipe(float radius, float width, int segments)
{
    segments = std::max(segments, 2);
    // The end faces divide by the radius for their UVs, so it must stay above zero.
    radius = std::max(radius, 1e-4f);
    const float hr = radius * 0.5f, hw = width * 0.5f;
    // In the block's own (z, y) from its front bottom edge, the curve runs along
    // (r sin t, r - r cos t) for t in [0, 90 degrees], around the centre (0, r).
    auto curve = [&](int j, float& z, float& y, float& t)
    {
        // As j grows, the point moves from the front bottom edge to the top back edge. With radius
        // 2, j = 0 gives z = -1 and y = -1, and j = segments gives z = 1 and y = 1.
        t = 0.5f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        z = radius * std::sin(t) - hr;
        y = radius - radius * std::cos(t) - hr;
    };
    Builder b;
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    for (int j = 0; j <= segments; ++j)
    {
        float z, y, t;
        curve(j, z, y, t);
        // Points from the curve to the centre of its circle: straight up at the front edge,
        // turning to face the front at the top.
        const Vector3 n(0, std::cos(t), -std::sin(t));
        const float v = static_cast<float>(j) / static_cast<float>(segments);
        b.Add({-hw, y, z}, n, {0, v});
        b.Add({hw, y, z}, n, {1, v});
    }
    for (int j = 0; j < segments; ++j)
    {
        const auto i = first + static_cast<std::uint32_t>(j) * 2;
        // Each step adds a left and a right vertex, so i + 3 comes before i + 2 to go round the
        // quad; the other order would cross it.
        b.Quad(i, i + 1, i + 3, i + 2);
    }
    auto quad =
        [&b](const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& n)
    {
        const std::uint32_t a = b.Add(p0, n, {0, 0});
        const std::uint32_t c1 = b.Add(p1, n, {1, 0});
        const std::uint32_t c2 = b.Add(p2, n, {1, 1});
        const std::uint32_t d = b.Add(p3, n, {0, 1});
        b.Quad(a, c1, c2, d);
    };
    // Only the bottom and back need flat faces, because the curve itself starts on the front
    // bottom edge and ends on the top back edge.
    quad({-hw, -hr, -hr}, {hw, -hr, -hr}, {hw, -hr, hr}, {-hw, -hr, hr}, Vector3::Down());
    quad({-hw, -hr, hr}, {hw, -hr, hr}, {hw, hr, hr}, {-hw, hr, hr}, Vector3::Forward());
    // The ends: fans from the back bottom corner, which sees the whole curve (its two tangents
    // from that corner touch the circle exactly at the curve's ends).
    for (int side = 0; side < 2; ++side)
    {
        const float x = side == 0 ? -hw : hw;
        const Vector3 n = side == 0 ? Vector3::Left() : Vector3::Right();
        const std::uint32_t corner = b.Add({x, -hr, hr}, n, {1, 0});
        const auto rim = static_cast<std::uint32_t>(b.vertices.size());
        for (int j = 0; j <= segments; ++j)
        {
            float z, y, t;
            curve(j, z, y, t);
            // Adding hr back measures from the front bottom edge, so the UVs run from 0 to 1 and
            // agree with the corner's (1, 0).
            b.Add({x, y, z}, n, {(z + hr) / radius, (y + hr) / radius});
        }
        for (int j = 0; j < segments; ++j)
        {
            const auto i = rim + static_cast<std::uint32_t>(j);
            b.indices.insert(b.indices.end(), {corner, i, i + 1});
        }
    }
    return b.Finish("QuarterPipe");
}

std::shared_ptr<Mesh> MeshFactory::Quad()
{
    Builder b;
    const Vector3 n = Vector3::Back();
    const std::uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const std::uint32_t c1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t c2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t d = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    // As listed, both triangles face forward, against the normal, so Finish turns them into 0, 2,
    // 1 and 0, 3, 2.
    b.Quad(a, c1, c2, d);
    return b.Finish("Quad");
}

// Compares each triangle's cross product with the sum of its three vertex normals and swaps two
// corners when they point opposite ways. A mesh without one normal per vertex is left unchanged,
// as there is nothing to compare with.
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
        // A result of 0, as from a triangle without area, keeps its order, since neither direction
        // is better.
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f)
        {
            std::swap(indices[i + 1], indices[i + 2]);
            changed = true;
        }
    }
    // Setting the indices raises the mesh's version, so that is skipped when no triangle was
    // turned.
    if (changed)
    {
        mesh.SetIndices(std::move(indices));
    }
}

} // namespace tw
