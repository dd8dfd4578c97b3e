/*
 * Keeps a draining and refilling charge and paints it on a row of lights in the colour of an
 * element on the same object. The element is looked up once in Awake, but its type is read again
 * in each Update, so a colour change shows without any event. UseCharge only sets a flag, which
 * Update turns into a change of charge and then clears.
 */
#include "balls/ChargeableRedBlueLights.h"

#include "balls/LightRow.h"
#include "elements/InteractiveElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void ChargeableRedBlueLights::Awake()
{
    m_interactiveElement = GetGameObject().GetComponent<InteractiveElement>();
    // A missing element is logged but does not stop the row: it goes on charging, and Update shows
    // it red.
    if (!m_interactiveElement)
    {
        Log::Error(Concat(GetGameObject().Name(),
                          ": ChargeableRedBlueLights needs an InteractiveElement on its object"));
    }
}

void ChargeableRedBlueLights::Update()
{
    m_chargeLeft =
        AdvanceCharge(m_chargeLeft, m_chargeUsedSinceLastUpdate, GetGameObject().GetWorld().Clock().deltaTime,
                      m_timeToUseCharge, m_timeToChargeUp);
    const InteractiveElement* element = m_interactiveElement.Get();
    const bool blue = element != nullptr && element->ElementType() == InteractiveElementType::Blue;
    const int lit = LitLightsForCharge(static_cast<int>(m_lightMeshes.size()), m_chargeLeft);
    ShowLitCount(m_lightMeshes, lit, blue ? m_onBlueMaterial : m_onRedMaterial, m_offMaterial);
    // Several UseCharge calls between two updates set the same flag and so drain no more than one
    // call.
    m_chargeUsedSinceLastUpdate = false;
}

void ChargeableRedBlueLights::Describe(TypeDescriptor<ChargeableRedBlueLights>& d)
{
    d.Field("m_lightMeshes", &ChargeableRedBlueLights::m_lightMeshes);
    d.Field("m_onRedMaterial", &ChargeableRedBlueLights::m_onRedMaterial);
    d.Field("m_onBlueMaterial", &ChargeableRedBlueLights::m_onBlueMaterial);
    d.Field("m_offMaterial", &ChargeableRedBlueLights::m_offMaterial);
    d.Field("m_timeToChargeUp", &ChargeableRedBlueLights::m_timeToChargeUp);
    d.Field("m_timeToUseCharge", &ChargeableRedBlueLights::m_timeToUseCharge);
}

} // namespace tw
