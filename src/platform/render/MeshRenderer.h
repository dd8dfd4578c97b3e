#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>

namespace tw
{

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with its shared material, while enabled and
// active. The shared material may be used by many renderers; GetMaterial gives this renderer its
// own copy on first use (changing it changes this renderer only) and makes it the shared one.
class MeshRenderer : public Component
{
public:
    ~MeshRenderer() override;

    Material* SharedMaterial() const { return m_sharedMaterial.Get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material)
    {
        m_sharedMaterial = AssetRef<Material>(material ? material->Name() : "", std::move(material));
        m_ownsCopy = false;
    }
    Material* GetMaterial();

    bool CastShadows() const { return m_castShadows; }
    void SetCastShadows(bool on) { m_castShadows = on; }
    bool ReceiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool on) { m_receiveShadows = on; }
    // The filter on the same object, looked up on first use.
    MeshFilter* Filter();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeDescriptor<MeshRenderer>& d)
    {
        d.Field("m_sharedMaterial", &MeshRenderer::m_sharedMaterial);
        d.Field("m_castShadows", &MeshRenderer::m_castShadows);
        d.Field("m_receiveShadows", &MeshRenderer::m_receiveShadows);
    }

private:
    AssetRef<Material> m_sharedMaterial;
    bool m_castShadows = true;
    bool m_receiveShadows = true;
    bool m_ownsCopy = false;
    MeshFilter* m_filter = nullptr;
};

} // namespace tw
