/*
 * Declares the light component that keeps two sets of values side by side: the last estimates from
 * the camera and the light's own settings. Camera frames and AR mode changes arrive through two
 * separate connections. The limits come from a shared asset or from a debug set held by the
 * component itself.
 */
#pragma once

#include "ar/LightEstimationLimits.h"
#include "platform/ar/ARCameraManager.h"
#include "platform/ar/ARTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Light.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <optional>

namespace tw
{

class ARCameraManager;
class LightEstimationLimitsData;

// On a light: follows the camera's light estimate in AR mode, within the limits, and gives the
// light back its own intensity, colour temperature and colour when AR mode ends.
class LightEstimation : public Component
{
public:
    ARCameraManager* CameraManager() const;
    void SetCameraManager(ARCameraManager* manager);
    // Gives write access to this component's own limits; edits here leave the shared asset alone.
    LightEstimationLimits& DebugLimits() { return m_debugLimits; }
    bool UseDebugLimits() const { return m_useDebugLimits; }
    // Only stores the flag; m_limits is not changed by this call.
    void SetUseDebugLimits(bool on) { m_useDebugLimits = on; }

    void RegisterEvents();
    void FrameChanged(const ARCameraFrame& frame);
    void UpdateLightSource();
    void OnAREnableChanged(bool enabled);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeDescriptor<LightEstimation>&) {}

private:
    Ref<ARCameraManager> m_cameraManager;
    // Empty means there is no estimate, which a plain float could not tell apart from a real value
    // of zero.
    std::optional<float> m_estimatedBrightness;
    std::optional<float> m_estimatedColorTemperature;
    std::optional<Color> m_estimatedColorCorrection;
    float m_originalBrightness = 1.0f;
    float m_originalColorTemperature = 6570.0f;
    Color m_originalColorCorrection = Color::White();
    std::shared_ptr<LightEstimationLimitsData> m_limitsAsset;
    // Owns nothing, so whatever it points at has to outlive its use here.
    LightEstimationLimits* m_limits = nullptr;
    LightEstimationLimits m_debugLimits;
    bool m_useDebugLimits = false;
    Ref<Light> m_Light;
    ScopedConnection m_frameConnection;
    ScopedConnection m_arConnection;
};

} // namespace tw
