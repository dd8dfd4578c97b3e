#pragma once

#include "platform/input/GestureRecognizer.h"
#include "platform/math/Vector3.h"

namespace tw
{

class ARRaycaster;

// The drag of the AR placement: like a pan, but it also counts how far the point under the
// screen centre has moved on the floor since the drag started (so a drag that moves the floor
// under a still finger begins too). It begins at THRESHOLD_UNITS and executes on every move; a
// touch that lifts before that fails it.
class ARSetupPanGestureRecognizer : public GestureRecognizer
{
public:
    static constexpr float THRESHOLD_UNITS = 0.2f;

    explicit ARSetupPanGestureRecognizer(ARRaycaster* arRaycaster) : m_arRaycaster(arRaycaster) {}

protected:
    void TouchesBegan() override { ProcessTouches(true); }
    void TouchesMoved() override { ProcessTouches(false); }
    void TouchesEnded() override;

private:
    void ProcessTouches(bool resetFocus);

    ARRaycaster* m_arRaycaster;
    Vector3 m_initialPlaneIntersection;
};

} // namespace tw
