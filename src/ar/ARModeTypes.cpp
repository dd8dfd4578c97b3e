/*
 * Fills the type registry once per process with the AR classes, each under a fixed string name.
 * The first call sets a flag, registers the framework's own types, then the data assets and the
 * components; later calls return at once. A new AR class that the registry should know needs both
 * its header included here and a line in the function, because the registration templates take the
 * class itself.
 */
#include "ar/ARModeTypes.h"

#include "ar/ARComponents.h"
#include "ar/ARPostFXManager.h"
#include "ar/ARRaycaster.h"
#include "ar/ARSetupController.h"
#include "ar/ARSetupData.h"
#include "ar/ARSetupMarkerScaler.h"
#include "ar/ARSetupScreen.h"
#include "ar/ARSystemManager.h"
#include "ar/CameraPermissionPopup.h"
#include "ar/DrawBounds.h"
#include "ar/HideIfARNotSupported.h"
#include "ar/HideIfNotRunningAR.h"
#include "ar/LightEstimation.h"
#include "ar/LightEstimationLimitsData.h"
#include "ar/PeopleOcclusionPostEffect.h"
#include "ar/PulseEffect.h"
#include "ar/RelocateSessionOrigin.h"
#include "ar/SceneUpdater.h"
#include "ar/SessionOriginSceneMarker.h"
#include "ar/SimulateARHit.h"
#include "ar/ToggleARButton.h"
#include "ar/ToggleMeshRendererInAR.h"
#include "ar/VisibilityTracker.h"
#include "platform/ar/ARComponentTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterARTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    // Set before the work begins, so a call made from within a registration would return instead
    // of starting over. It is a plain bool without a lock: first calls must not overlap on two
    // threads.
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterARComponentTypes(registry);
    // The string is independent of the class name: renaming a class in the code leaves its
    // registered name as it was, so the two have to be changed together if they are to stay equal.
    registry.RegisterDataAsset<ARSetupData>("ARSetupData");
    registry.RegisterDataAsset<LightEstimationLimitsData>("LightEstimationLimitsData");
    registry.RegisterComponent<ARComponents>("ARComponents");
    registry.RegisterComponent<ARPostFXManager>("ARPostFXManager");
    registry.RegisterComponent<ARRaycaster>("ARRaycaster");
    registry.RegisterComponent<ARSetupController>("ARSetupController");
    registry.RegisterComponent<ARSetupMarkerScaler>("ARSetupMarkerScaler");
    registry.RegisterComponent<ARSetupScreen>("ARSetupScreen");
    registry.RegisterComponent<ARSystemManager>("ARSystemManager");
    registry.RegisterComponent<HideIfARNotSupported>("HideIfARNotSupported");
    registry.RegisterComponent<HideIfNotRunningAR>("HideIfNotRunningAR");
    registry.RegisterComponent<LightEstimation>("LightEstimation");
    registry.RegisterComponent<PulseEffect>("PulseEffect");
    registry.RegisterComponent<RelocateSessionOrigin>("RelocateSessionOrigin");
    registry.RegisterComponent<SceneUpdater>("SceneUpdater");
    registry.RegisterComponent<SessionOriginSceneMarker>("SessionOriginSceneMarker");
    registry.RegisterComponent<ToggleMeshRendererInAR>("ToggleMeshRendererInAR");
    registry.RegisterComponent<VisibilityTracker>("VisibilityTracker");
    registry.RegisterComponent<CameraPermissionPopup>("CameraPermissionPopup");
    registry.RegisterComponent<ToggleARButton>("ToggleARButton");
    registry.RegisterComponent<DrawBounds>("DrawBounds");
    registry.RegisterComponent<PeopleOcclusionPostEffect>("PeopleOcclusionPostEffect");
    registry.RegisterComponent<SimulateARHit>("SimulateARHit");
}

} // namespace tw
