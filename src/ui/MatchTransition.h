#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace tw
{

class CanvasScaler;
class RectTransform;

// Moves and scales one element so that it lands exactly on top of another (in), and back to where
// and how large it was at construction (out), on game time. Canvas space is the canvas scaler's
// object's frame. MoveIn measures the offset from the element's current position and adds it to
// the out position, so it is exact when the element starts out. Not copyable: its running tweens
// refer to it, and die with it.
class MatchTransition
{
public:
    using Callback = std::function<void()>;

    MatchTransition(RectTransform& transform, CanvasScaler& canvasScaler);
    ~MatchTransition();
    MatchTransition(const MatchTransition&) = delete;
    MatchTransition& operator=(const MatchTransition&) = delete;

    void SetOut();
    // Kills both tweens (without the callback), then tweens the position and the scale together so
    // that the element ends with matchTransform's centre and world size (its z scale goes to 0).
    // The position tween carries `onComplete`.
    void MoveIn(float duration, RectTransform& matchTransform, float delay, Callback onComplete, Ease ease);
    void MoveOut(float duration, float delay, Callback onComplete, Ease ease);

    const Vector2& OutPosition() const { return m_outPosition; }
    const Vector3& OutScale() const { return m_outScale; }

private:
    void KillTweens();
    void OnTweenComplete();
    void Move(const Vector2& position, const Vector3& scale, float duration, float delay, Callback onComplete,
              Ease ease);

    Callback m_onComplete;
    Tween m_posTweener;
    Tween m_scaleTweener;
    Ref<RectTransform> m_transform;
    Ref<CanvasScaler> m_canvasScaler;
    Vector2 m_outPosition;
    Vector3 m_outScale;
};

} // namespace tw
