/*
 * Puts the level on a detected plane, then lets two touch gestures resize and turn it. Startup
 * parks the level at a far point and listens for plane changes; the first change that adds a plane
 * moves it to a raycast hit or to the plane's centre, and later changes are ignored while that
 * location stays valid. The gesture callbacks write scale and rotation to the shared ARComponents,
 * which are looked up again on each use. Gestures are switched separately from Startup and
 * Shutdown, so a caller has to pair both.
 */
#include "ar/ARSetupController.h"

#include "ar/ARComponents.h"
#include "ar/ARRaycaster.h"
#include "ar/ARSystemManager.h"
#include "ar/SessionOriginSceneMarker.h"
#include "platform/ar/ARPlaneManager.h"
#include "platform/ar/ARSessionOrigin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/GestureDispatcher.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace tw
{

namespace
{
ARComponents* Components()
{
    ARSystemManager* ar = ARSystemManager::Current();
    return ar ? ar->Components() : nullptr;
}

Vector3 ScreenCentre()
{
    return {static_cast<float>(Camera::ScreenWidth()) * 0.5f,
            static_cast<float>(Camera::ScreenHeight()) * 0.5f, 0.0f};
}
} // namespace

void ARSetupController::Describe(TypeDescriptor<ARSetupController>& d)
{
    d.Field("m_planeManager", &ARSetupController::m_planeManager);
    d.Field("m_rayCaster", &ARSetupController::m_rayCaster);
    d.Field("m_relocatorObject", &ARSetupController::m_relocatorObject);
    d.Field("m_marker", &ARSetupController::m_marker);
    d.Field("m_initialSetupLoaction", &ARSetupController::m_initialSetupLoaction);
    d.Field("m_scaleLimits", &ARSetupController::m_scaleLimits);
}

void ARSetupController::Awake()
{
    if (GameObject* relocator = m_relocatorObject.Get())
    {
        relocator->SetActive(false);
    }
    if (GameObject* marker = m_marker.Get())
    {
        marker->SetActive(false);
    }
}

// The checks come before the first change, so a false return leaves the marker, the relocator and
// the subscription as they were.
bool ARSetupController::Startup()
{
    SessionOriginSceneMarker* levelMarker =
        GetGameObject().GetWorld().FindFirstObjectOfType<SessionOriginSceneMarker>();
    GameObject* marker = m_marker.Get();
    ARComponents* components = Components();
    if (!levelMarker || !marker || !components)
    {
        // A missing level marker decides the message first; the other text covers a missing
        // placement marker as well as missing AR components.
        Log::Error(levelMarker
                       ? "ARSetupController: the AR components have no placement marker"
                       : "ARSetupController: the level has no SessionOriginSceneMarker, so it cannot be "
                         "placed in AR");
        return false;
    }
    // The marker needs its pose before the next call, which takes the marker's transform as the
    // reference to place.
    marker->GetTransform().SetPositionAndRotation(levelMarker->GetTransform().Position(),
                                                  levelMarker->GetTransform().Rotation());
    components->SetReferenceLocation(marker->GetTransform(), m_initialSetupLoaction, false);
    if (GameObject* relocator = m_relocatorObject.Get())
    {
        relocator->SetActive(true);
    }
    marker->SetActive(true);
    if (ARPlaneManager* planes = m_planeManager.Get())
    {
        m_planesConnection = planes->PlanesChanged().Subscribe([this](const ARPlatform::PlanesChanged& change)
                                                               { OnPlanesChange(change); });
    }
    return true;
}

void ARSetupController::Shutdown()
{
    if (GameObject* relocator = m_relocatorObject.Get())
    {
        relocator->SetActive(false);
    }
    if (GameObject* marker = m_marker.Get())
    {
        marker->SetActive(false);
    }
    m_planesConnection.Disconnect();
}

// Acts only while no valid location exists, so planes found later don't pull the level away from
// where the player has put it.
void ARSetupController::OnPlanesChange(const ARPlatform::PlanesChanged& change)
{
    ARComponents* components = Components();
    GameObject* marker = m_marker.Get();
    if (!components || !marker || components->HasValidLocation() || change.addedCount == 0)
    {
        return;
    }
    bool placed = false;
    if (ARRaycaster* raycaster = m_rayCaster.Get())
    {
        // Capturing locals by reference works because RayCast runs the callback before it returns;
        // placed then tells whether there was a hit.
        raycaster->RayCast(ScreenCentre(),
                           [&](const Vector3& hit)
                           {
                               components->SetReferenceLocation(marker->GetTransform(), hit, true);
                               placed = true;
                           });
    }
    if (!placed)
    {
        // Without a hit the first new plane's centre is used; added[0] exists because a zero
        // addedCount has already returned.
        components->SetReferenceLocation(marker->GetTransform(), change.added[0].center, true);
    }
}

void ARSetupController::EnableGestures()
{
    GestureDispatcher& dispatcher = GestureDispatcher::Current();
    m_scaleGesture = std::make_unique<ScaleGestureRecognizer>();
    m_scaleGesture->StateUpdated = [this](GestureRecognizer& gesture)
    {
        ScaleGestureCallback(gesture);
    };
    m_rotateGesture = std::make_unique<RotateGestureRecognizer>();
    m_rotateGesture->StateUpdated = [this](GestureRecognizer& gesture)
    {
        RotateGestureCallback(gesture);
    };
    dispatcher.AddGesture(*m_scaleGesture);
    dispatcher.AddGesture(*m_rotateGesture);
    m_scaleGesture->AllowSimultaneousExecution(*m_rotateGesture);
}

void ARSetupController::DisableGestures()
{
    GestureDispatcher& dispatcher = GestureDispatcher::Current();
    if (m_scaleGesture)
    {
        // The dispatcher was given a reference to this recognizer, so it has to let go before the
        // object is destroyed.
        dispatcher.RemoveGesture(*m_scaleGesture);
        m_scaleGesture.reset();
    }
    if (m_rotateGesture)
    {
        dispatcher.RemoveGesture(*m_rotateGesture);
        m_rotateGesture.reset();
    }
}

void ARSetupController::ScaleGestureCallback(GestureRecognizer& gesture)
{
    ARComponents* components = Components();
    const ARSessionOrigin* origin = components ? components->SessionOrigin() : nullptr;
    if (gesture.State() != GestureRecognizerState::Executing || !origin)
    {
        return;
    }
    const float multiplier = static_cast<ScaleGestureRecognizer&>(gesture).ScaleMultiplier();
    // Written as a negated test so that NaN is turned away along with zero and negative values,
    // before the division below.
    if (!(multiplier > 0.0f))
    {
        return;
    }
    // The session origin is scaled, not the level, hence the division: at scale 100 a multiplier
    // of 1.25 gives 80. At 300 a multiplier of 0.5 gives 600, which the default limits cut to 400.
    const float s =
        Mathf::Clamp(origin->GetTransform().LocalScale().x / multiplier, m_scaleLimits.x, m_scaleLimits.y);
    components->SetScale(s);
}

void ARSetupController::RotateGestureCallback(GestureRecognizer& gesture)
{
    ARComponents* components = Components();
    if (gesture.State() != GestureRecognizerState::Executing || !components)
    {
        return;
    }
    const float delta = static_cast<RotateGestureRecognizer&>(gesture).RotationRadiansDelta();
    // Converts radians to degrees and flips the sign: a delta of 0.1 turns the level by about
    // -5.73 degrees.
    components->SetRotationY(components->RotationY() + delta * -57.29578f);
}

} // namespace tw
