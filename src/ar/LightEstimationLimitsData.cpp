/*
 * Loads the shared limits asset and falls back to built-in defaults, so callers of Load get a
 * usable object either way.
 */
#include "ar/LightEstimationLimitsData.h"

#include "game/SRResources.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void LightEstimationLimitsData::Describe(TypeDescriptor<LightEstimationLimitsData>& d)
{
    d.Field("m_data", &LightEstimationLimitsData::m_data);
}

std::shared_ptr<LightEstimationLimitsData> LightEstimationLimitsData::Load()
{
    auto data = AssetDatabase::Instance().Load<LightEstimationLimitsData>(
        SRResources::AR::LightEstimationLimits().Path());
    if (!data)
    {
        // Made on the first miss and then reused, so a change made through Data() reaches everyone
        // holding the defaults.
        static const auto s_defaults = std::make_shared<LightEstimationLimitsData>();
        return s_defaults;
    }
    return data;
}

} // namespace tw
