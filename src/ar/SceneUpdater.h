#pragma once

#include "platform/ar/ARCameraManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class ARCameraManager;

// Gives every light of the loaded scenes light estimation from the AR camera: at creation and
// after every scene load while enabled, each light without a LightEstimation gets one.
class SceneUpdater : public Component
{
public:
    void UpdateLights();

    void Awake() override { UpdateLights(); }
    void OnEnable() override;
    void OnDisable() override { m_sceneConnection.Disconnect(); }

    static void Describe(TypeDescriptor<SceneUpdater>& d)
    {
        d.Field("m_cameraManager", &SceneUpdater::m_cameraManager);
    }

private:
    Ref<ARCameraManager> m_cameraManager;
    ScopedConnection m_sceneConnection;
};

} // namespace tw
