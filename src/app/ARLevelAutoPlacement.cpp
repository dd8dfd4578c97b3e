/*
 * Works as a small state machine spread over frames: wait for the game and the AR manager, start
 * the session once, wait for a plane and a marker, place the level, then stay idle. A failed start
 * is final too.
 */
#include "app/ARLevelAutoPlacement.h"

#include "ar/ARComponents.h"
#include "ar/ARRaycaster.h"
#include "ar/ARSystemManager.h"
#include "ar/SessionOriginSceneMarker.h"
#include "game/GameController.h"
#include "platform/ar/ARPlatform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace tw
{

void ARLevelAutoPlacement::Update()
{
    if (m_placed || m_failed)
    {
        return;
    }
    GameController* game = GameController::Instance();
    ARSystemManager* ar = game ? game->ARManager() : nullptr;
    if (!game || !game->Loaded() || !ar || !ar->Initialized())
    {
        return;
    }
    if (!m_started)
    {
        m_started = true;
        m_failed = !ar->StartARSession();
        return;
    }
    ARComponents* components = ar->Components();
    SessionOriginSceneMarker* marker = World::Current().FindFirstObjectOfType<SessionOriginSceneMarker>();
    const ARPlatform& platform = ARPlatform::Current();
    if (!components || !marker || platform.PlaneCount() == 0)
    {
        return;
    }
    // The first plane's centre is the fallback. A ray through the middle of the screen, (640, 360)
    // at 1280x720, replaces it on a hit; the callback writes to this local, so it has to run
    // before RayCast returns.
    Vector3 spot = platform.GetPlane(0).center;
    if (ARRaycaster* raycaster = components->GetGameObject().GetComponentInChildren<ARRaycaster>(true))
    {
        const Vector3 centre(static_cast<float>(Camera::ScreenWidth()) * 0.5f,
                             static_cast<float>(Camera::ScreenHeight()) * 0.5f, 0.0f);
        raycaster->RayCast(centre, [&spot](const Vector3& hit) { spot = hit; });
    }
    components->SetReferenceLocation(marker->GetTransform(), spot, true);
    m_placed = true;
    Log::Info(
        Concat("AR: the level stands on the simulated floor at (", spot.x, ", ", spot.y, ", ", spot.z, ")"));
}

} // namespace tw
