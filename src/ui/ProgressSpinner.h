#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class RectTransform;

// Turns its rectangle by -30 degrees about z every m_rotatePeriod seconds of game time: twelve
// steps per turn, like a clock's hand, rather than a smooth spin.
class ProgressSpinner : public Component
{
public:
    static constexpr float STEP_DEGREES = -30.0f;

    void Awake() override;
    void Update() override;

    static void Describe(TypeDescriptor<ProgressSpinner>& d);

private:
    float m_rotatePeriod = 0.1f; // authored
    Ref<RectTransform> m_transform;
    float m_rotateTimer = 0.0f;
};

} // namespace tw
