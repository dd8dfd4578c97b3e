#pragma once

#include "platform/physics/Collider.h"

#include <memory>
#include <vector>

namespace tw
{

class Mesh;

// A collider shaped like a render mesh. Without a Rigidbody (or on a kinematic one) it is the
// exact concave triangle surface, with the inner edges smoothed so balls roll over seams; on a
// dynamic body, or with m_convex set, it is the convex hull of the vertices. The object's scale is
// folded into the vertices when the collider is enabled or its mesh or flags change; later edits
// of the mesh itself are not seen until then.
//
// Content fields: the collider's, then m_mesh (a mesh asset path, a ".mesh.json") and m_convex.
// A mesh that failed to load (or has no vertices) logs an error when the collider is enabled; a
// collider still without any mesh on its first frame logs one then. Either way it adds nothing to
// the world until a mesh is set.
class MeshCollider : public Collider
{
public:
    const Mesh* SharedMesh() const { return m_mesh.Get(); }
    // Also takes generated meshes (MeshFactory). Null removes the shape.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    bool Convex() const { return m_convex; }
    void SetConvex(bool convex);

    void Start() override;

    static void Describe(TypeDescriptor<MeshCollider>& d);

protected:
    ColliderDesc DescribeShape() const override;
    bool HasGeometry() const override;
    void ReportMissingGeometry() const override;

private:
    AssetRef<Mesh> m_mesh;
    bool m_convex = false;
    // The mesh's vertices with the object's scale applied; the world copies them.
    mutable std::vector<Vector3> m_scaledVertices;
};

} // namespace tw
