#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Holds the mesh the MeshRenderer on the same object draws (shared; the asset is not copied).
class MeshFilter : public Component
{
public:
    const Mesh* GetMesh() const { return m_mesh.Get(); }
    std::shared_ptr<Mesh> SharedMesh() const { return m_mesh.Shared(); }
    void SetMesh(std::shared_ptr<Mesh> mesh)
    {
        m_mesh = AssetRef<Mesh>(mesh ? mesh->Name() : "", std::move(mesh));
    }

    static void Describe(TypeDescriptor<MeshFilter>& d) { d.Field("m_mesh", &MeshFilter::m_mesh); }

private:
    AssetRef<Mesh> m_mesh;
};

} // namespace tw
