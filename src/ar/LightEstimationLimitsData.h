#pragma once

#include "ar/LightEstimationLimits.h"
#include "platform/scene/DataAsset.h"

#include <memory>

namespace tw
{

// The shared light estimation limits ("AR/LightEstimationLimits").
class LightEstimationLimitsData : public DataAsset
{
public:
    LightEstimationLimits& Data() { return m_data; }
    // The asset, loaded once; a missing asset gives the default limits (logged by the loader).
    static std::shared_ptr<LightEstimationLimitsData> Load();

    static void Describe(TypeDescriptor<LightEstimationLimitsData>& d);

private:
    LightEstimationLimits m_data;
};

} // namespace tw
