/*
 * Adapts the light on this object to the AR camera's estimates and puts it back when AR mode ends.
 * Awake records the light's original values, which serve both as blend inputs and as the state to
 * restore. Each camera frame stores its estimates and then updates the light within the loaded
 * limits. Frames arrive only after a camera manager has been set and while the component is
 * enabled.
 */
#include "ar/LightEstimation.h"

#include "ar/ARSystemManager.h"
#include "ar/LightEstimationLimitsData.h"
#include "platform/ar/ARCameraManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace tw
{

void LightEstimation::Awake()
{
    m_Light = GetGameObject().GetComponent<Light>();
    if (const Light* light = m_Light.Get())
    {
        m_originalBrightness = light->Intensity();
        m_originalColorTemperature = light->ColorTemperature();
        m_originalColorCorrection = light->GetColor();
    }
    m_limitsAsset = LightEstimationLimitsData::Load();
    // Points into the loaded asset, so m_limitsAsset must be held as long as m_limits is used. The
    // debug limits are a separate copy.
    m_limits = &m_limitsAsset->Data();
    m_debugLimits = *m_limits;
}

ARCameraManager* LightEstimation::CameraManager() const
{
    return m_cameraManager.Get();
}

void LightEstimation::SetCameraManager(ARCameraManager* manager)
{
    m_cameraManager = manager;
    // While disabled the manager is just stored, and OnEnable subscribes later.
    if (Enabled())
    {
        RegisterEvents();
    }
}

void LightEstimation::OnEnable()
{
    if (m_cameraManager)
    {
        RegisterEvents();
    }
}

void LightEstimation::RegisterEvents()
{
    if (ARCameraManager* manager = m_cameraManager.Get())
    {
        m_frameConnection =
            manager->FrameReceived().Subscribe([this](const ARCameraFrame& frame) { FrameChanged(frame); });
    }
    m_arConnection =
        ARSystemManager::OnAREnabledChanged.Subscribe([this](bool on) { OnAREnableChanged(on); });
}

void LightEstimation::OnDisable()
{
    m_frameConnection.Disconnect();
    m_arConnection.Disconnect();
}

void LightEstimation::FrameChanged(const ARCameraFrame& frame)
{
    m_estimatedBrightness = frame.lightEstimation.averageBrightness;
    m_estimatedColorTemperature = frame.lightEstimation.averageColorTemperature;
    m_estimatedColorCorrection = frame.lightEstimation.colorCorrection;
    UpdateLightSource();
}

void LightEstimation::UpdateLightSource()
{
    Light* light = m_Light.Get();
    if (!light || !m_limits)
    {
        return;
    }
    const LightEstimationLimits& limits = m_useDebugLimits ? m_debugLimits : *m_limits;
    // Each estimate is optional; a frame without one leaves that property of the light as it was.
    if (m_estimatedBrightness)
    {
        const float intensity = *m_estimatedBrightness + limits.AdditionalBrigtness();
        // The original intensity is the upper bound, so estimates dim the light rather than
        // brighten it beyond its authored value. With a minimum of 0.5 and an original of 1.0, a
        // sum of 0.4 becomes 0.5 and 1.2 becomes 1.0.
        light->SetIntensity(intensity < limits.MinBrightness() ? limits.MinBrightness()
                            : intensity > m_originalBrightness ? m_originalBrightness
                                                               : intensity);
    }
    if (m_estimatedColorTemperature)
    {
        const float p = limits.PctOfColorTemperatureApplied();
        // Weighted mean of estimate and original. With p = 0.25, an estimate of 4000 and an
        // original of 6000 give 1000 + 4500 = 5500.
        light->SetColorTemperature(*m_estimatedColorTemperature * p +
                                   (1.0f - p) * m_originalColorTemperature);
    }
    if (m_estimatedColorCorrection)
    {
        const float t = Mathf::Clamp01(limits.PctOfColorApplied());
        const Color& e = *m_estimatedColorCorrection;
        const Color& o = m_originalColorCorrection;
        light->SetColor(Color(e.r + (o.r - e.r) * t, e.g + (o.g - e.g) * t, e.b + (o.b - e.b) * t,
                              e.a + (o.a - e.a) * t));
    }
}

void LightEstimation::OnAREnableChanged(bool enabled)
{
    if (enabled)
    {
        // Nothing to do when AR starts, as the next camera frame brings the first estimates.
        return;
    }
    if (Light* light = m_Light.Get())
    {
        light->SetIntensity(m_originalBrightness);
        light->SetColorTemperature(m_originalColorTemperature);
        light->SetColor(m_originalColorCorrection);
    }
}

} // namespace tw
