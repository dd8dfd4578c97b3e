#pragma once

#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace tw
{

class CanvasGroup;
class Graphic;

// Fades one element's opacity between its alpha at construction (in) and that alpha plus
// `outDeltaAlpha` (out, not clamped), on game time. Built by a screen while the element is at
// rest and kept for the screen's life; the element must outlive it. Not copyable: its running
// tween refers to it, and dies with it.
class AlphaTransition
{
public:
    using Callback = std::function<void()>;

    // On a graphic's colour alpha (red, green and blue are kept).
    AlphaTransition(Graphic& graphic, float outDeltaAlpha);
    // On a canvas group's alpha.
    AlphaTransition(CanvasGroup& group, float outDeltaAlpha);
    ~AlphaTransition();
    AlphaTransition(const AlphaTransition&) = delete;
    AlphaTransition& operator=(const AlphaTransition&) = delete;

    // Jump to a state at once; a running tween is left alone.
    void SetIn();
    void SetOut();
    // Kill the running tween (without its callback), then tween from the current alpha to the
    // state over `duration` seconds after `delay`; `onComplete` runs when it arrives.
    void MoveIn(float duration, float delay, Callback onComplete, Ease ease);
    void MoveOut(float duration, float delay, Callback onComplete, Ease ease);

    float In() const { return m_in; }
    float Out() const { return m_out; }
    bool IsMoving() const { return m_tweener.IsActive(); }

private:
    void KillTween();
    void OnTweenComplete();
    void Move(float target, float duration, float delay, Callback onComplete, Ease ease);

    Callback m_onComplete;
    std::function<void(float)> m_setAlpha;
    std::function<float()> m_getAlpha;
    Tween m_tweener;
    float m_in = 1.0f;
    float m_out = 0.0f;
};

} // namespace tw
