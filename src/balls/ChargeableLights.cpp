/*
 * Advances one stored charge per frame and repaints a row of lights from it, leaving the
 * arithmetic and the painting to the shared light row functions.
 */
#include "balls/ChargeableLights.h"

#include "balls/LightRow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void ChargeableLights::Update()
{
    m_chargeLeft =
        AdvanceCharge(m_chargeLeft, m_chargeUsedSinceLastUpdate, GetGameObject().GetWorld().Clock().deltaTime,
                      m_timeToUseCharge, m_timeToChargeUp);
    const int lit = LitLightsForCharge(static_cast<int>(m_lightMeshes.size()), m_chargeLeft);
    ShowLitCount(m_lightMeshes, lit, m_onMaterial, m_offMaterial);
    // Cleared last, so a UseCharge call made after this update still counts in the next one;
    // without a new call the charge then refills.
    m_chargeUsedSinceLastUpdate = false;
}

void ChargeableLights::Describe(TypeDescriptor<ChargeableLights>& d)
{
    d.Field("m_lightMeshes", &ChargeableLights::m_lightMeshes);
    d.Field("m_onMaterial", &ChargeableLights::m_onMaterial);
    d.Field("m_offMaterial", &ChargeableLights::m_offMaterial);
    d.Field("m_timeToChargeUp", &ChargeableLights::m_timeToChargeUp);
    d.Field("m_timeToUseCharge", &ChargeableLights::m_timeToUseCharge);
}

} // namespace tw
