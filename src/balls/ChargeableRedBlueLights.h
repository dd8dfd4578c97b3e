#pragma once

#include "balls/IChargeable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/AssetRef.h"

#include <vector>

namespace tw
{

class InteractiveElement;
class Material;
class MeshRenderer;
template <typename T> class TypeDescriptor;

// A charge row like ChargeableLights whose lit lights follow the colour of the interactive
// element on the same object (found at Awake): the blue material while the element is Blue, the
// red one otherwise, so the row changes colour with the element.
class ChargeableRedBlueLights : public Component, public IChargeable
{
public:
    bool IsEmpty() const override { return m_chargeLeft <= 0.0f; }
    void Reset() override { m_chargeLeft = 1.0f; }
    void UseCharge() override { m_chargeUsedSinceLastUpdate = true; }

    float ChargeLeft() const { return m_chargeLeft; }
    const std::vector<Ref<MeshRenderer>>& LightMeshes() const { return m_lightMeshes; }

    void Awake() override;
    void Update() override;

    static void Describe(TypeDescriptor<ChargeableRedBlueLights>& d);

private:
    std::vector<Ref<MeshRenderer>> m_lightMeshes;
    AssetRef<Material> m_onRedMaterial;
    AssetRef<Material> m_onBlueMaterial;
    AssetRef<Material> m_offMaterial;
    float m_timeToChargeUp = 1.0f;
    float m_timeToUseCharge = 3.0f;
    Ref<InteractiveElement> m_interactiveElement;
    float m_chargeLeft = 1.0f;
    bool m_chargeUsedSinceLastUpdate = false;
};

} // namespace tw
