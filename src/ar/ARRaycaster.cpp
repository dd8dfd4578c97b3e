/*
 * Turns a screen point into a position on a detected surface and hands it to the callback. Input
 * that belongs to the UI is dropped first; then the raycast manager is asked, and its first hit is
 * reported and its trackable remembered. When that misses but a valid location exists, the
 * remembered plane is extended without limit and intersected with the ray. If this fails too, the
 * callback is simply not run.
 */
#include "ar/ARRaycaster.h"

#include "ar/ARComponents.h"
#include "ar/ARSystemManager.h"
#include "platform/ar/ARPlaneManager.h"
#include "platform/ar/ARRaycastManager.h"
#include "platform/ar/ARSessionOrigin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"

#include <cmath>
#include <limits>

namespace tw
{

// One buffer shared by all raycasters and passed to every cast, so hits have to be read before the
// next cast.
std::vector<ARRaycastHit> ARRaycaster::s_Hits;

void ARRaycaster::Describe(TypeDescriptor<ARRaycaster>& d)
{
    d.Field("m_ARRaycastManager", &ARRaycaster::m_ARRaycastManager);
    d.Field("m_planeManager", &ARRaycaster::m_planeManager);
    d.Field("m_camera", &ARRaycaster::m_camera);
    d.Field("m_PointCloud", &ARRaycaster::m_PointCloud);
    d.Field("m_PlanePolygon", &ARRaycaster::m_PlanePolygon);
    d.Field("m_PlaneBounds", &ARRaycaster::m_PlaneBounds);
    d.Field("m_PlaneInfinte", &ARRaycaster::m_PlaneInfinte);
}

void ARRaycaster::Awake()
{
    s_Hits.reserve(8);
}

TrackableTypeMask ARRaycaster::GetTrackableTypeMask() const
{
    TrackableTypeMask mask = 0;
    mask |= m_PlanePolygon ? static_cast<int>(TrackableType::PlaneWithinPolygon) : 0;
    mask |= m_PlaneBounds ? static_cast<int>(TrackableType::PlaneWithinBounds) : 0;
    mask |= m_PlaneInfinte ? static_cast<int>(TrackableType::PlaneWithinInfinity) : 0;
    mask |= m_PointCloud ? static_cast<int>(TrackableType::FeaturePoint) : 0;
    return mask;
}

bool ARRaycaster::IsPointerInteractingWithUI()
{
    const EventSystem* events = EventSystem::Current();
    if (!events)
    {
        return false;
    }
    const InputSystem& input = InputSystem::Current();
    for (int i = 0; i < input.TouchCount(); ++i)
    {
        if (events->IsPointerOverUI(input.GetTouch(i).fingerId))
        {
            return true;
        }
    }
    // A selected, active object counts as interaction even with no pointer over it, so casts stay
    // blocked until it is deselected or inactive.
    const GameObject* selected = events->CurrentSelected();
    return (input.HasMouse() && events->IsPointerOverUI(PointerEventData::MOUSE_ID)) ||
           (selected && selected->ActiveInHierarchy());
}

void ARRaycaster::RayCast(const Vector3& screenPoint, const RayHit& rayHit)
{
    if (IsPointerInteractingWithUI())
    {
        return;
    }
    const ARRaycastManager* manager = m_ARRaycastManager.Get();
    if (manager && manager->Raycast({screenPoint.x, screenPoint.y}, s_Hits, GetTrackableTypeMask()))
    {
        m_lastHitPlane = s_Hits.front().trackableId;
        rayHit(s_Hits.front().pose.position);
        return;
    }
    const ARSystemManager* ar = ARSystemManager::Current();
    const ARComponents* components = ar ? ar->Components() : nullptr;
    const ARPlaneManager* planes = m_planeManager.Get();
    const ARPlane* plane = planes && m_lastHitPlane != 0 ? planes->GetPlane(m_lastHitPlane) : nullptr;
    const Camera* camera = m_camera.Get();
    const ARSessionOrigin* origin = components ? components->SessionOrigin() : nullptr;
    if (!components || !components->HasValidLocation() || !plane || !camera || !origin)
    {
        return;
    }
    // The infinite plane of the last plane hit, in session space like the planes themselves.
    const Ray ray = origin->ScreenPointToSessionRay(screenPoint);
    const float d = Vector3::Dot(ray.direction, plane->normal);
    // The ray runs parallel to the plane. The limit is about 9.4e-38, so it only keeps out a
    // division by practically zero; shallow angles pass and can hit very far away.
    if (std::fabs(d) < 8.0f * std::numeric_limits<float>::min())
    {
        return;
    }
    // Solves dot(normal, point) + Distance() = 0 along the ray. A floor at y = -1 has normal (0,
    // 1, 0) and Distance() 1; from y = 0.5 straight down, d is -1 and the result is (-0.5 - 1) /
    // -1 = 1.5.
    const float distance = (-Vector3::Dot(ray.origin, plane->normal) - plane->Distance()) / d;
    // A negative distance means the plane lies behind the ray: looking straight up in the same
    // example gives -1.5. The negated test also rejects NaN, which a plain comparison with <=
    // would let through.
    if (!(distance > 0.0f))
    {
        return;
    }
    rayHit(ray.origin + ray.direction * distance);
}

} // namespace tw
