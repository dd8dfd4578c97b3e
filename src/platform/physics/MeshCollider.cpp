/*
 * Turns a mesh into collider geometry. The base class asks HasGeometry first and then
 * DescribeShape, which scales the vertices into a member buffer and decides between hull and exact
 * surface; the setters call Refresh to repeat this. Missing geometry is reported in two places: a
 * failed or empty mesh on enabling, an unset one in Start.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void MeshCollider::Describe(TypeDescriptor<MeshCollider>& d)
{
    d.Base<Collider>();
    d.Field("m_mesh", &MeshCollider::m_mesh);
    d.Field("m_convex", &MeshCollider::m_convex);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    // The name has to be read before the pointer is moved from on the next line.
    std::string name = mesh != nullptr ? mesh->Name() : std::string();
    m_mesh = AssetRef<Mesh>(std::move(name), std::move(mesh));
    Refresh();
}

void MeshCollider::SetConvex(bool convex)
{
    m_convex = convex;
    Refresh();
}

bool MeshCollider::HasGeometry() const
{
    return m_mesh && !m_mesh->Vertices().empty();
}

void MeshCollider::ReportMissingGeometry() const
{
    // Nothing is logged for a collider with neither mesh nor path, because Start covers that.
    const std::string& object = GetGameObject().Name();
    if (!m_mesh && !m_mesh.Path().empty())
    {
        Log::Error(
            Concat(object, ": mesh collider's mesh '", m_mesh.Path(), "' did not load; no collider added"));
    }
    else if (m_mesh)
    {
        Log::Error(Concat(object, ": mesh collider's mesh '", m_mesh->Name(),
                          "' has no vertices; no collider added"));
    }
}

// Code that adds the component sets its mesh right after; only a collider still without one by
// its first frame is a mistake.
void MeshCollider::Start()
{
    if (!m_mesh && m_mesh.Path().empty())
    {
        Log::Error(Concat(GetGameObject().Name(), ": mesh collider has no mesh; no collider added"));
    }
}

ColliderDesc MeshCollider::DescribeShape() const
{
    ColliderDesc desc;
    desc.shape = ColliderShape::Mesh;
    if (!m_mesh)
    {
        return desc;
    }
    const Vector3 s = GetTransform().LossyScale();
    // clear() keeps the capacity, so describing the same mesh again does not allocate for the
    // vertices.
    m_scaledVertices.clear();
    m_scaledVertices.reserve(m_mesh->Vertices().size());
    for (const Vector3& v : m_mesh->Vertices())
    {
        // A vertex (1, 2, 0) under a scale of (2, 0.5, 1) becomes (2, 1, 0).
        m_scaledVertices.push_back(Vector3::Scale(v, s));
    }
    desc.mesh = {m_scaledVertices, m_mesh->Indices()};
    // Bullet cannot move a concave triangle soup with a simulated body.
    const Rigidbody* body = GetGameObject().GetComponentInParent<Rigidbody>();
    // A dynamic body forces the hull even with m_convex false; a kinematic or absent one leaves
    // the choice to the flag.
    desc.convex = m_convex || (body != nullptr && !body->IsKinematic());
    return desc;
}

} // namespace tw
