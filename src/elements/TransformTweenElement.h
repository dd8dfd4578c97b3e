#pragma once

#include "elements/InteractiveElement.h"
#include "platform/tween/Tween.h"

namespace tw
{

class Rigidbody;

// A (kinematic) body that travels along one path while its control is held and back along the same
// path when it is let go: a physics-step tween sequence moves it to m_targetPosition and turns it to
// m_targetRotation (world, Euler degrees, the shortest way) over m_duration seconds, in-out-quad.
// A release mid-run reverses from where it is; a press during the way back turns forwards again.
// A level reset brings it home through the release of everything, over time, not at once.
// The sequence belongs to TweenService::Instance() and is killed with the element.
class TransformTweenElement : public InteractiveElement
{
public:
    const Tween& Sequence() const { return m_tweenSequence; }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnElementTypeChanged() override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<TransformTweenElement>& d);

private:
    static Tween CreateSequence(Rigidbody& rigidBody, const Vector3& posTarget, const Vector3& rotTarget,
                                float duration);

    Vector3 m_targetPosition;
    Vector3 m_targetRotation;
    float m_duration = 1.0f;
    Ref<Component> m_rigidBody; // the Rigidbody (its Id() names the physics body, so no Ref<Rigidbody>)
    Tween m_tweenSequence;
};

} // namespace tw
