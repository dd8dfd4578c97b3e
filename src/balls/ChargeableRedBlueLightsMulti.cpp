/*
 * Fans one charge out to several light rows, which each keep and advance their own charge, and
 * answers for all of them from the first.
 */
#include "balls/ChargeableRedBlueLightsMulti.h"

#include "balls/ChargeableRedBlueLights.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

bool ChargeableRedBlueLightsMulti::IsEmpty() const
{
    // A null first entry is treated like an empty list: the result is false and the later rows are
    // not asked.
    const ChargeableRedBlueLights* first = m_lights.empty() ? nullptr : m_lights.front().Get();
    return first != nullptr && first->IsEmpty();
}

void ChargeableRedBlueLightsMulti::Reset()
{
    for (const auto& row : m_lights)
    {
        if (row)
        {
            row->Reset();
        }
    }
}

void ChargeableRedBlueLightsMulti::UseCharge()
{
    for (const auto& row : m_lights)
    {
        if (row)
        {
            row->UseCharge();
        }
    }
}

void ChargeableRedBlueLightsMulti::Describe(TypeDescriptor<ChargeableRedBlueLightsMulti>& d)
{
    d.Field("m_lights", &ChargeableRedBlueLightsMulti::m_lights);
}

} // namespace tw
