/*
 * Registers the four limits by name with the type registry.
 */
#include "ar/LightEstimationLimits.h"

#include "platform/scene/TypeRegistry.h"

namespace tw
{

void LightEstimationLimits::Describe(TypeDescriptor<LightEstimationLimits>& d)
{
    d.Field("m_minBrightness", &LightEstimationLimits::m_minBrightness);
    // The string and the member are separate, so renaming the member leaves the registered name as
    // it was.
    d.Field("m_additionalBrigtness", &LightEstimationLimits::m_additionalBrigtness);
    d.Field("m_pctOfColorTemperatureApplied", &LightEstimationLimits::m_pctOfColorTemperatureApplied);
    d.Field("m_pctOfColorApplied", &LightEstimationLimits::m_pctOfColorApplied);
}

} // namespace tw
