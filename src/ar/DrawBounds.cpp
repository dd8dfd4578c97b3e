/*
 * Draws a box outline as a mesh on a separate object. Each LateUpdate asks CurrentBounds what to
 * outline, compares it with the bounds last drawn, and calls Rebuild only on a difference. Rebuild
 * creates the outline object on first use and afterwards replaces just its mesh. Since the object
 * is separate, the enable, disable and destroy callbacks have to pass each change on to it.
 */
#include "ar/DrawBounds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tw
{

namespace
{
// The twelve edges of a box as thin boxes of thickness `w`, in world coordinates.
std::shared_ptr<Mesh> WireBox(const Bounds& bounds, float w)
{
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    const Vector3 lo = bounds.Min();
    const Vector3 hi = bounds.Max();
    auto bar = [&](const Vector3& a, const Vector3& b)
    {
        // Growing the edge by w on both sides gives the bar a cross-section of 2w and makes bars
        // overlap at the corners, so no notch is left there.
        const Vector3 min(std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::min(a.z, b.z) - w);
        const Vector3 max(std::max(a.x, b.x) + w, std::max(a.y, b.y) + w, std::max(a.z, b.z) + w);
        // Index of this bar's first vertex. Each bar adds 8, so the second bar's faces refer to
        // vertices 8 to 15.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const Vector3& corner : Bounds::MinMax(min, max).Corners())
        {
            vertices.push_back(corner);
        }
        // Corner i has bit 0 for x, bit 1 for y, bit 2 for z; each face wound outwards.
        constexpr std::uint32_t FACES[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                               {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
        for (const auto& f : FACES)
        {
            // Splits the quad into two triangles along its f[0]-f[2] diagonal, keeping the
            // winding.
            for (std::uint32_t i : {f[0], f[1], f[2], f[0], f[2], f[3]})
            {
                indices.push_back(base + i);
            }
        }
    };
    // For each axis, the two bits of i choose the low or high side on the other two axes, giving
    // four parallel edges. With axis 0 and i = 1, the bar runs from (lo.x, hi.y, lo.z) to (hi.x,
    // hi.y, lo.z). Three axes make 12 bars, or 96 vertices and 432 indices.
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int i = 0; i < 4; ++i)
        {
            Vector3 a = lo;
            Vector3 b = lo;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            a[u] = b[u] = (i & 1) ? hi[u] : lo[u];
            a[v] = b[v] = (i & 2) ? hi[v] : lo[v];
            b[axis] = hi[axis];
            bar(a, b);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("BoundsOutline");
    mesh->SetVertices(std::move(vertices));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

std::optional<Bounds> DrawBounds::RendererWorldBounds(const MeshRenderer& renderer)
{
    const GameObject& object = renderer.GetGameObject();
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->GetMesh() : nullptr;
    if (!mesh)
    {
        return std::nullopt;
    }
    const Transform& t = object.GetTransform();
    const std::array<Vector3, 8> corners = mesh->GetBounds().Corners();
    // Starts as a point on the first transformed corner. Starting from a default box could pull
    // the world origin into the result.
    Bounds bounds(t.TransformPoint(corners[0]), Vector3::Zero());
    for (const Vector3& corner : corners)
    {
        bounds.Encapsulate(t.TransformPoint(corner));
    }
    return bounds;
}

void DrawBounds::Awake()
{
    m_renderer = GetGameObject().GetComponent<MeshRenderer>();
    m_collider = GetGameObject().GetComponent<BoxCollider>();
}

void DrawBounds::SetBoundsColor(const Color& color)
{
    m_boundsColor = color;
    // The material does not exist before the first Rebuild, which then applies the stored colour.
    if (m_material)
    {
        m_material->SetColor(color);
    }
}

std::optional<Bounds> DrawBounds::CurrentBounds() const
{
    if (const MeshRenderer* renderer = m_renderer.Get())
    {
        // A renderer takes precedence even when it has no mesh: the result is then empty and the
        // collider is not tried.
        return RendererWorldBounds(*renderer);
    }
    if (const BoxCollider* collider = m_collider.Get())
    {
        const Transform& t = GetTransform();
        Bounds world(t.TransformPoint(collider->Center()), Vector3::Zero());
        const Vector3 h = collider->Size() * 0.5f;
        for (const Vector3& corner : Bounds(collider->Center(), h * 2.0f).Corners())
        {
            world.Encapsulate(t.TransformPoint(corner));
        }
        return Bounds(collider->Center() + t.Position(), world.Size());
    }
    return m_givenBounds;
}

void DrawBounds::Rebuild(const Bounds& bounds)
{
    GameObject* outline = m_outline.Get();
    if (!outline)
    {
        outline = GetGameObject().GetWorld().CreateObject(OUTLINE_NAME);
        // The outline gets a material of its own, so changing its colour does not recolour other
        // objects.
        m_material = std::make_shared<Material>(*Shader::Find("Unlit"));
        m_material->SetColor(m_boundsColor);
        outline->AddComponent<MeshFilter>();
        MeshRenderer* renderer = outline->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(m_material);
        renderer->SetCastShadows(false);
        renderer->SetReceiveShadows(false);
        m_outline = outline;
    }
    const Vector3 size = bounds.Size();
    // Scales with the longest side so that large boxes stay visible, with a minimum of 0.01. A
    // longest side of 12 gives 0.048; a side of 1 would give 0.004 and is raised to 0.01.
    const float thickness = std::max(std::max(size.x, std::max(size.y, size.z)) * 0.004f, 0.01f);
    outline->GetComponent<MeshFilter>()->SetMesh(WireBox(bounds, thickness));
    m_drawn = bounds;
}

void DrawBounds::LateUpdate()
{
    const std::optional<Bounds> bounds = CurrentBounds();
    GameObject* outline = m_outline.Get();
    if (!bounds)
    {
        // The mesh and m_drawn are kept while hidden, so if the same bounds return the outline is
        // shown again without a rebuild.
        if (outline && outline->ActiveSelf())
        {
            outline->SetActive(false);
        }
        return;
    }
    if (!m_drawn || m_drawn->center != bounds->center || m_drawn->Size() != bounds->Size())
    {
        Rebuild(*bounds);
        // Rebuild may just have created the object, so the pointer read above can be stale.
        outline = m_outline.Get();
    }
    if (outline && !outline->ActiveSelf())
    {
        outline->SetActive(true);
    }
}

void DrawBounds::OnEnable()
{
    if (GameObject* outline = m_outline.Get())
    {
        outline->SetActive(true);
    }
}

void DrawBounds::OnDisable()
{
    if (GameObject* outline = m_outline.Get())
    {
        outline->SetActive(false);
    }
}

void DrawBounds::OnDestroy()
{
    if (GameObject* outline = m_outline.Get())
    {
        outline->GetWorld().Destroy(outline);
    }
}

} // namespace tw
