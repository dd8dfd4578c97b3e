#include "platform/input/RotateGestureRecognizer.h"

#include <cmath>
#include <numbers>

namespace tw
{

namespace
{
// The difference of two angles, in (-pi, pi].
float AngleBetween(float from, float to)
{
    constexpr float PI = std::numbers::pi_v<float>;
    float d = std::fmod(to - from, 2.0f * PI);
    if (d > PI)
    {
        d -= 2.0f * PI;
    }
    else if (d <= -PI)
    {
        d += 2.0f * PI;
    }
    return d;
}
} // namespace

void RotateGestureRecognizer::StartMeasuring(const Vector2& a, const Vector2& b)
{
    m_startAngle = m_previousAngle = std::atan2(b.y - a.y, b.x - a.x);
    m_delta = 0.0f;
}

bool RotateGestureRecognizer::Measure(const Vector2& a, const Vector2& b)
{
    const float angle = std::atan2(b.y - a.y, b.x - a.x);
    if (State() == GestureRecognizerState::Possible)
    {
        // Until it begins nothing is reported, so the first executing update carries the whole
        // turn since the fingers landed.
        m_delta = AngleBetween(m_startAngle, angle);
    }
    else
    {
        m_delta = AngleBetween(m_previousAngle, angle);
        m_previousAngle = angle;
    }
    return std::fabs(AngleBetween(m_startAngle, angle)) * 180.0f / std::numbers::pi_v<float> >=
           THRESHOLD_DEGREES;
}

} // namespace tw
