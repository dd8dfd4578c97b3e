#pragma once

namespace tw
{

template <typename T> class TypeDescriptor;

// How far light estimation may change a light: the least intensity, the brightness added to the
// estimate, and how much of the estimated colour temperature and colour is taken.
class LightEstimationLimits
{
public:
    LightEstimationLimits() = default;
    LightEstimationLimits(const LightEstimationLimits&) = default;
    LightEstimationLimits& operator=(const LightEstimationLimits&) = default;

    float MinBrightness() const { return m_minBrightness; }
    void SetMinBrightness(float v) { m_minBrightness = v; }
    float AdditionalBrigtness() const { return m_additionalBrigtness; }
    void SetAdditionalBrigtness(float v) { m_additionalBrigtness = v; }
    float PctOfColorTemperatureApplied() const { return m_pctOfColorTemperatureApplied; }
    void SetPctOfColorTemperatureApplied(float v) { m_pctOfColorTemperatureApplied = v; }
    float PctOfColorApplied() const { return m_pctOfColorApplied; }
    void SetPctOfColorApplied(float v) { m_pctOfColorApplied = v; }

    static void Describe(TypeDescriptor<LightEstimationLimits>& d);

private:
    float m_minBrightness = 0.5f;
    float m_additionalBrigtness = 0.1f;
    float m_pctOfColorTemperatureApplied = 1.0f;
    float m_pctOfColorApplied = 1.0f;
};

} // namespace tw
