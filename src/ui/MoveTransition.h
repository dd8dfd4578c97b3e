#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace tw
{

class Graphic;
class RectTransform;

// Moves one element's anchored position between where it was at construction (in) and that
// position plus (outdeltaX, outdeltaY) (out). On game time with `useScaledTime`, otherwise on
// unscaled time, so it keeps moving while the game is paused. Not copyable: its running tween
// refers to it, and dies with it.
class MoveTransition
{
public:
    using Callback = std::function<void()>;

    MoveTransition(RectTransform& transform, float outdeltaX, float outdeltaY, bool useScaledTime);
    // On the graphic's rectangle.
    MoveTransition(Graphic& graphic, float outdeltaX, float outdeltaY, bool useScaledTime);
    ~MoveTransition();
    MoveTransition(const MoveTransition&) = delete;
    MoveTransition& operator=(const MoveTransition&) = delete;

    void SetIn();
    void SetOut();
    // Kill the running tween (without its callback), then tween from the current position.
    void MoveIn(float duration, float delay, Callback onComplete, Ease ease);
    void MoveOut(float duration, float delay, Callback onComplete, Ease ease);

    const Vector2& InPosition() const { return m_inPosition; }
    const Vector2& OutPosition() const { return m_outPosition; }

private:
    void KillTween();
    void OnTweenComplete();
    void Move(const Vector2& target, float duration, float delay, Callback onComplete, Ease ease);

    Callback m_onComplete;
    Tween m_tweener;
    Ref<RectTransform> m_transform;
    Vector2 m_inPosition;
    Vector2 m_outPosition;
    bool m_useScaledTime = false;
};

} // namespace tw
