#include "platform/input/ScaleGestureRecognizer.h"

#include <cmath>

namespace tw
{

void ScaleGestureRecognizer::StartMeasuring(const Vector2& a, const Vector2& b)
{
    m_startDistance = m_previousDistance = (b - a).Magnitude();
    m_scaleMultiplier = 1.0f;
}

bool ScaleGestureRecognizer::Measure(const Vector2& a, const Vector2& b)
{
    const float distance = (b - a).Magnitude();
    // Until it begins nothing is reported, so the first executing update carries the whole change
    // since the fingers landed.
    m_scaleMultiplier = m_previousDistance > 0.0f ? distance / m_previousDistance : 1.0f;
    if (State() != GestureRecognizerState::Possible)
    {
        m_previousDistance = distance;
    }
    return DistanceToUnits(std::fabs(distance - m_startDistance)) >= THRESHOLD_UNITS;
}

} // namespace tw
