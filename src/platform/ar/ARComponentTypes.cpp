/*
 * Enters the AR component classes in the registry it is given and keeps no state of its own.
 */
#include "platform/ar/ARComponentTypes.h"

#include "platform/ar/ARCameraBackground.h"
#include "platform/ar/ARCameraManager.h"
#include "platform/ar/AROcclusionManager.h"
#include "platform/ar/ARPlaneManager.h"
#include "platform/ar/ARRaycastManager.h"
#include "platform/ar/ARSession.h"
#include "platform/ar/ARSessionOrigin.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterARComponentTypes(TypeRegistry& registry)
{
    // The template argument picks the class and the string is only its key, so a mismatched pair
    // would still compile and put the wrong type under that name.
    registry.RegisterComponent<ARSession>("ARSession");
    registry.RegisterComponent<ARSessionOrigin>("ARSessionOrigin");
    registry.RegisterComponent<ARPlaneManager>("ARPlaneManager");
    registry.RegisterComponent<ARRaycastManager>("ARRaycastManager");
    registry.RegisterComponent<ARCameraManager>("ARCameraManager");
    registry.RegisterComponent<AROcclusionManager>("AROcclusionManager");
    registry.RegisterComponent<ARCameraBackground>("ARCameraBackground");
}

} // namespace tw
