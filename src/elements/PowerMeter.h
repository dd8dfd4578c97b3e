#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tw
{

// A row of lights showing a charge: of n lights, the first floor(n x charge) in list order show
// m_onMaterial and the rest m_offMaterial; a charge above 1 lights them all. Materials are only
// swapped when the number of lit lights changes, so calling Reset every frame costs nothing.
class PowerMeter : public Component
{
public:
    // Shows current / max (max <= 0 shows empty).
    void Reset(float current, float max);
    int LitCount() const { return m_litCount; }

    static void Describe(TypeDescriptor<PowerMeter>& d);

private:
    void RefreshLights(float chargeProp);

    std::vector<Ref<MeshRenderer>> m_lightMeshes;
    AssetRef<Material> m_onMaterial;
    AssetRef<Material> m_offMaterial;
    int m_litCount = -1; // -1 until the lights were first set
};

} // namespace tw
