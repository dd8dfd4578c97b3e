/*
 * Decides when a placement drag starts, taking the larger of the finger's travel and the movement
 * of the floor point under the screen centre. The first touch with a valid location records that
 * floor point; later moves measure from it until the threshold is met, after which each update
 * reports Executing.
 */
#include "ar/ARSetupPanGestureRecognizer.h"

#include "ar/ARComponents.h"
#include "ar/ARRaycaster.h"
#include "ar/ARSystemManager.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace tw
{

namespace
{
bool HasValidLocation()
{
    const ARSystemManager* ar = ARSystemManager::Current();
    const ARComponents* components = ar ? ar->Components() : nullptr;
    return components && components->HasValidLocation();
}

Vector3 ScreenCentre()
{
    return {static_cast<float>(Camera::ScreenWidth()) * 0.5f,
            static_cast<float>(Camera::ScreenHeight()) * 0.5f, 0.0f};
}
} // namespace

void ARSetupPanGestureRecognizer::ProcessTouches(bool resetFocus)
{
    const bool first = CalculateFocus(resetFocus);
    const GestureRecognizerState state = State();
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Executing)
    {
        SetState(GestureRecognizerState::Executing);
        return;
    }
    if (first && HasValidLocation())
    {
        SetState(GestureRecognizerState::Possible);
        if (m_arRaycaster)
        {
            m_arRaycaster->RayCast(ScreenCentre(),
                                   [this](const Vector3& hit) { m_initialPlaneIntersection = hit; });
        }
        return;
    }
    if (state != GestureRecognizerState::Possible || !TrackedTouchCountIsWithinRange())
    {
        return;
    }
    // Finger travel is the starting value, so a raycast that misses leaves the decision to the
    // finger alone. With 0.05 units of finger travel and 0.3 of floor movement, distance becomes
    // 0.3 and passes the 0.2 threshold.
    float distance = DistanceToUnits(std::hypot(DistanceX(), DistanceY()));
    if (m_arRaycaster)
    {
        m_arRaycaster->RayCast(
            ScreenCentre(), [this, &distance](const Vector3& hit)
            { distance = std::fmax(distance, Vector3::Distance(hit, m_initialPlaneIntersection)); });
    }
    SetState(distance >= THRESHOLD_UNITS ? GestureRecognizerState::Began : GestureRecognizerState::Possible);
}

void ARSetupPanGestureRecognizer::TouchesEnded()
{
    if (State() == GestureRecognizerState::Possible)
    {
        SetState(GestureRecognizerState::Failed);
        return;
    }
    // One last update handles the final touch position before Ended replaces the Executing state
    // it sets.
    ProcessTouches(false);
    SetState(GestureRecognizerState::Ended);
}

} // namespace tw
