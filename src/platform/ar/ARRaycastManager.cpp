/*
 * Turns a screen point into a session-space ray through the session origin, then leaves the hit
 * test to the current platform.
 */
#include "platform/ar/ARRaycastManager.h"

#include "platform/ar/ARPlatform.h"
#include "platform/ar/ARSessionOrigin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace tw
{

ARSessionOrigin* ARRaycastManager::SessionOrigin() const
{
    // An origin that was set wins; otherwise the parents are searched again on each call, because
    // the result is not stored.
    if (ARSessionOrigin* origin = m_sessionOrigin.Get())
    {
        return origin;
    }
    return GetGameObject().GetComponentInParent<ARSessionOrigin>();
}

bool ARRaycastManager::Raycast(const Vector2& screenPoint, std::vector<ARRaycastHit>& hits,
                               TrackableTypeMask mask) const
{
    // Cleared ahead of the early return, so a reused vector cannot keep the previous cast's hits.
    hits.clear();
    const ARSessionOrigin* origin = SessionOrigin();
    const Camera* camera = origin ? origin->GetCamera() : nullptr;
    if (!camera)
    {
        return false;
    }
    return ARPlatform::Current().Raycast(
        origin->ScreenPointToSessionRay({screenPoint.x, screenPoint.y, 0.0f}), mask, hits);
}

} // namespace tw
