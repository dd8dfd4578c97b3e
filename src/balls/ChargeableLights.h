#pragma once

#include "balls/IChargeable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/AssetRef.h"

#include <vector>

namespace tw
{

class Material;
class MeshRenderer;
template <typename T> class TypeDescriptor;

// A charge shown on a row of lights. Every frame (scaled game time) the charge drains over
// m_timeToUseCharge seconds of continuous use, or refills over m_timeToChargeUp seconds when it
// was not used since the previous frame; then the first floor(lights x charge) lights show the on
// material and the rest the off material.
class ChargeableLights : public Component, public IChargeable
{
public:
    bool IsEmpty() const override { return m_chargeLeft <= 0.0f; }
    void Reset() override { m_chargeLeft = 1.0f; }
    void UseCharge() override { m_chargeUsedSinceLastUpdate = true; }

    float ChargeLeft() const { return m_chargeLeft; }
    const std::vector<Ref<MeshRenderer>>& LightMeshes() const { return m_lightMeshes; }

    void Update() override;

    static void Describe(TypeDescriptor<ChargeableLights>& d);

private:
    std::vector<Ref<MeshRenderer>> m_lightMeshes;
    AssetRef<Material> m_onMaterial;
    AssetRef<Material> m_offMaterial;
    float m_timeToChargeUp = 1.0f;
    float m_timeToUseCharge = 3.0f;
    float m_chargeLeft = 1.0f;
    bool m_chargeUsedSinceLastUpdate = false;
};

} // namespace tw
