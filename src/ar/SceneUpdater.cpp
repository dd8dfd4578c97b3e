/*
 * Walks over the lights of the world and adds a light estimation component where one is lacking,
 * passing on the camera manager.
 */
#include "ar/SceneUpdater.h"

#include "ar/LightEstimation.h"
#include "platform/ar/ARCameraManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"

namespace tw
{

void SceneUpdater::OnEnable()
{
    m_sceneConnection =
        GetGameObject().GetWorld().SceneLoaded().Subscribe([this](const Scene&) { UpdateLights(); });
}

void SceneUpdater::UpdateLights()
{
    for (Light* light : GetGameObject().GetWorld().FindObjectsOfType<Light>(true))
    {
        GameObject& object = light->GetGameObject();
        // Makes repeated passes harmless: each scene load goes over the earlier lights again, and
        // a second component would compete for the same light.
        if (object.GetComponent<LightEstimation>())
        {
            continue;
        }
        LightEstimation* estimation = object.AddComponent<LightEstimation>();
        estimation->SetCameraManager(m_cameraManager.Get());
    }
}

} // namespace tw
