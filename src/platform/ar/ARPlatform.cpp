/*
 * Owns the one installed platform and supplies the plane lookups that derived platforms share.
 * Callers reach the platform through Current, which relies on Install never leaving the slot
 * empty. FindPlane and the default Raycast keep no state: on each call they walk the planes the
 * derived class exposes through PlaneCount and GetPlane.
 */
#include "platform/ar/ARPlatform.h"

#include "platform/ar/UnsupportedARPlatform.h"

#include <algorithm>
#include <cmath>

namespace tw
{

namespace
{
// Built on first use, so Current works before any Install, even during static initialisation.
std::unique_ptr<ARPlatform>& Installed()
{
    static std::unique_ptr<ARPlatform> s_platform = std::make_unique<UnsupportedARPlatform>();
    return s_platform;
}
} // namespace

const char* ARSessionStateName(ARSessionState state)
{
    switch (state)
    {
    case ARSessionState::None:
        return "None";
    case ARSessionState::Unsupported:
        return "Unsupported";
    case ARSessionState::CheckingAvailability:
        return "CheckingAvailability";
    case ARSessionState::NeedsInstall:
        return "NeedsInstall";
    case ARSessionState::Installing:
        return "Installing";
    case ARSessionState::Ready:
        return "Ready";
    case ARSessionState::SessionInitializing:
        return "SessionInitializing";
    case ARSessionState::SessionTracking:
        return "SessionTracking";
    case ARSessionState::NumStates:
        break;
    }
    return "NumStates";
}

ARPlatform& ARPlatform::Current()
{
    return *Installed();
}

void ARPlatform::Install(std::unique_ptr<ARPlatform> platform)
{
    // Assigning destroys the previous platform and its events, so components that subscribed in
    // OnEnable hear nothing from the new one until they are enabled again.
    Installed() = platform ? std::move(platform) : std::make_unique<UnsupportedARPlatform>();
}

const ARPlane* ARPlatform::FindPlane(TrackableId id) const
{
    for (int i = 0; i < PlaneCount(); ++i)
    {
        if (GetPlane(i).trackableId == id)
        {
            return &GetPlane(i);
        }
    }
    return nullptr;
}

bool ARPlatform::Raycast(const Ray& sessionRay, TrackableTypeMask mask, std::vector<ARRaycastHit>& hits) const
{
    hits.clear();
    constexpr int PLANE_BITS = static_cast<int>(TrackableType::PlaneWithinPolygon) |
                               static_cast<int>(TrackableType::PlaneWithinBounds) |
                               static_cast<int>(TrackableType::PlaneWithinInfinity);
    if ((mask & PLANE_BITS) == 0)
    {
        return false; // no feature points are tracked
    }
    for (int i = 0; i < PlaneCount(); ++i)
    {
        const ARPlane& plane = GetPlane(i);
        const float d = Vector3::Dot(sessionRay.direction, plane.normal);
        // A ray nearly parallel to the plane has no usable crossing, and d is the divisor below.
        if (std::fabs(d) < 1e-6f)
        {
            continue;
        }
        // Solves Dot(normal, origin + t * direction) + Distance() = 0 for t. From 1.5 above a
        // floor at y = 0, looking straight down, d is -1 and t is (-1.5 - 0) / -1 = 1.5.
        const float distance = (-Vector3::Dot(sessionRay.origin, plane.normal) - plane.Distance()) / d;
        if (distance <= 0.0f)
        {
            continue;
        }
        const Vector3 point = sessionRay.GetPoint(distance);
        // Horizontal planes: their own x and z are the session's.
        const Vector3 local = point - plane.center;
        const bool inside = std::fabs(local.x) <= plane.extents.x && std::fabs(local.z) <= plane.extents.y;
        // One plane gives at most one hit, of the first type that fits. Mask 5 (polygon and
        // infinity) reports polygon inside the extents and infinity outside them; mask 1 drops the
        // outside hit.
        TrackableType type = TrackableType::PlaneWithinInfinity;
        if (inside && (mask & static_cast<int>(TrackableType::PlaneWithinPolygon)) != 0)
        {
            type = TrackableType::PlaneWithinPolygon;
        }
        else if (inside && (mask & static_cast<int>(TrackableType::PlaneWithinBounds)) != 0)
        {
            type = TrackableType::PlaneWithinBounds;
        }
        else if ((mask & static_cast<int>(TrackableType::PlaneWithinInfinity)) == 0)
        {
            continue;
        }
        hits.push_back({{point, Quaternion::Identity()}, distance, plane.trackableId, type});
    }
    std::sort(hits.begin(), hits.end(),
              [](const ARRaycastHit& a, const ARRaycastHit& b) { return a.distance < b.distance; });
    return !hits.empty();
}

} // namespace tw
