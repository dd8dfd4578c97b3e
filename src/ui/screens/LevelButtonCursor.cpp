/*
 * Plays a looping ring animation: Advance adds to a running cycle count, and Apply turns its
 * fractional part into scale and alpha.
 */
#include "ui/screens/LevelButtonCursor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

#include <cmath>

namespace tw
{

void LevelButtonCursor::Describe(TypeDescriptor<LevelButtonCursor>& d)
{
    d.Field("m_ring", &LevelButtonCursor::m_ring);
    d.Field("m_length", &LevelButtonCursor::m_length);
}

void LevelButtonCursor::Awake()
{
    if (!m_ring)
    {
        m_ring = GetGameObject().GetComponent<Graphic>();
    }
    // Written as a negation so that NaN is caught along with zero and negative lengths. Advance
    // divides by this value.
    if (!(m_length > 0.0f))
    {
        m_length = 1.0f;
    }
}

void LevelButtonCursor::OnEnable()
{
    m_normalizedTime = 0.0f;
    Apply();
}

void LevelButtonCursor::Update()
{
    Advance(Time::DeltaTime());
}

void LevelButtonCursor::Advance(float seconds)
{
    m_normalizedTime += seconds * m_speed / m_length;
    Apply();
}

void LevelButtonCursor::Apply()
{
    // At 2.3 cycles the phase is 0.3, giving scale 1.135 and alpha 0.85 * 0.875, about 0.74. Floor
    // keeps the phase in range for a negative speed as well: -0.25 becomes 0.75.
    const float phase = m_normalizedTime - std::floor(m_normalizedTime);
    const float scale = 1.0f + GROWTH * phase;
    GetGameObject().GetTransform().SetLocalScale(Vector3(scale, scale, 1.0f));
    if (Graphic* ring = m_ring.Get())
    {
        // Fades in over the first fifth, out over the rest.
        const float alpha = phase < 0.2f ? phase / 0.2f : (1.0f - phase) / 0.8f;
        ring->SetAlpha(0.85f * alpha);
    }
}

} // namespace tw
