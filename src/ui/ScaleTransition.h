#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace tw
{

class Graphic;
class RectTransform;

// Scales one element between its local scale at construction (in) and that scale times
// `outDeltaScale` in every component (out), on game time. Not copyable: its running tween refers
// to it, and dies with it.
class ScaleTransition
{
public:
    using Callback = std::function<void()>;

    ScaleTransition(RectTransform& transform, float outDeltaScale);
    // On the graphic's rectangle.
    ScaleTransition(Graphic& graphic, float outDeltaScale);
    ~ScaleTransition();
    ScaleTransition(const ScaleTransition&) = delete;
    ScaleTransition& operator=(const ScaleTransition&) = delete;

    void SetIn();
    void SetOut();
    // Kill the running tween (without its callback), then tween from the current scale.
    void MoveIn(float duration, float delay, Callback onComplete, Ease ease);
    void MoveOut(float duration, float delay, Callback onComplete, Ease ease);

    RectTransform* TransitioningTransform() const { return m_transform.Get(); }
    const Vector3& InScale() const { return m_inScale; }
    const Vector3& OutScale() const { return m_outScale; }

private:
    void KillTween();
    void OnTweenComplete();
    void Move(const Vector3& target, float duration, float delay, Callback onComplete, Ease ease);

    Callback m_onComplete;
    Tween m_tweener;
    Ref<RectTransform> m_transform;
    Vector3 m_inScale;
    Vector3 m_outScale;
};

} // namespace tw
