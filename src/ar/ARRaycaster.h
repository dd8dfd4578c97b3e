#pragma once

#include "platform/ar/ARPlaneManager.h"
#include "platform/ar/ARRaycastManager.h"
#include "platform/ar/ARTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

#include <functional>
#include <vector>

namespace tw
{

class ARPlaneManager;
class ARRaycastManager;
class Camera;

// Raycasts of the AR placement: from a screen point against the detected planes, and once a
// location is valid, against the infinite plane of the last plane hit when the planes themselves
// are missed. Hits are session-space positions. Nothing is cast while the pointer is over the UI.
class ARRaycaster : public Component
{
public:
    using RayHit = std::function<void(const Vector3&)>;

    ARRaycastManager* RaycastManager() const { return m_ARRaycastManager.Get(); }
    TrackableTypeMask GetTrackableTypeMask() const;

    // Calls `rayHit` with the hit, at most once, before returning. `screenPoint` z is ignored.
    void RayCast(const Vector3& screenPoint, const RayHit& rayHit);
    static bool IsPointerInteractingWithUI();

    void Awake() override;

    static void Describe(TypeDescriptor<ARRaycaster>& d);

private:
    Ref<ARRaycastManager> m_ARRaycastManager;
    Ref<ARPlaneManager> m_planeManager;
    Ref<Camera> m_camera;
    TrackableId m_lastHitPlane = 0;
    bool m_PointCloud = false;
    bool m_PlanePolygon = true;
    bool m_PlaneBounds = false;
    bool m_PlaneInfinte = false;
    static std::vector<ARRaycastHit> s_Hits;
};

} // namespace tw
