#pragma once

#include "ar/ARRaycaster.h"
#include "platform/ar/ARPlaneManager.h"
#include "platform/ar/ARPlatform.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/input/RotateGestureRecognizer.h"
#include "platform/input/ScaleGestureRecognizer.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>

namespace tw
{

class ARPlaneManager;
class ARRaycaster;
class GameObject;

// Placement of the level on a real surface, run by the AR setup screen: the marker that stands
// for the level goes where the screen centre meets the first plane found; a pinch scales the
// level, a twist turns it (and the relocator's drag moves it).
class ARSetupController : public Component
{
public:
    GameObject* Marker() const { return m_marker.Get(); }
    GameObject* RelocatorObject() const { return m_relocatorObject.Get(); }
    const Vector2& ScaleLimits() const { return m_scaleLimits; }
    ScaleGestureRecognizer* ScaleGesture() const { return m_scaleGesture.get(); }
    RotateGestureRecognizer* RotateGesture() const { return m_rotateGesture.get(); }

    // The level's SessionOriginSceneMarker gives the marker its pose; the level goes out of view
    // (not a valid location) until a plane is found. False (logged) when the scene has no
    // SessionOriginSceneMarker: nothing is started.
    bool Startup();
    void Shutdown();
    void EnableGestures();
    void DisableGestures();

    void OnPlanesChange(const ARPlatform::PlanesChanged& change);
    void ScaleGestureCallback(GestureRecognizer& gesture);
    void RotateGestureCallback(GestureRecognizer& gesture);

    void Awake() override;
    void OnDestroy() override { DisableGestures(); }

    static void Describe(TypeDescriptor<ARSetupController>& d);

private:
    Ref<ARPlaneManager> m_planeManager;
    Ref<ARRaycaster> m_rayCaster;
    Ref<GameObject> m_relocatorObject;
    Ref<GameObject> m_marker;
    Vector3 m_initialSetupLoaction{2000.0f, 2000.0f, 2000.0f};
    Vector2 m_scaleLimits{1.0f, 400.0f};
    std::unique_ptr<ScaleGestureRecognizer> m_scaleGesture;
    std::unique_ptr<RotateGestureRecognizer> m_rotateGesture;
    ScopedConnection m_planesConnection;
};

} // namespace tw
