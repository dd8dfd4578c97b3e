/*
 * Tweens an element's local scale between two values fixed at construction. MoveIn and MoveOut
 * pass their target to Move, which kills the running tween, stores the new callback and starts
 * again; OnTweenComplete then hands the callback back once. SetIn and SetOut write the scale at
 * once without touching the tween.
 */
#include "ui/ScaleTransition.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/AccessibilitySettings.h"
#include "ui/LocalScaleTween.h"

#include <utility>

namespace tw
{

// The out scale is derived from m_inScale, which must stay declared first. A scale of (2, 2, 1)
// with a factor of 0.5 gives (1, 1, 0.5).
ScaleTransition::ScaleTransition(RectTransform& transform, float outDeltaScale)
    : m_transform(&transform), m_inScale(transform.GetTransform().LocalScale()),
      m_outScale(m_inScale * outDeltaScale)
{
}

ScaleTransition::ScaleTransition(Graphic& graphic, float outDeltaScale)
    : ScaleTransition(*graphic.GetRectTransform(), outDeltaScale)
{
}

ScaleTransition::~ScaleTransition()
{
    // The completion handler refers to this object, so the tween has to end with it.
    KillTween();
}

void ScaleTransition::SetIn()
{
    if (RectTransform* t = m_transform.Get())
    {
        t->GetTransform().SetLocalScale(m_inScale);
    }
}

void ScaleTransition::SetOut()
{
    if (RectTransform* t = m_transform.Get())
    {
        t->GetTransform().SetLocalScale(m_outScale);
    }
}

void ScaleTransition::MoveIn(float duration, float delay, Callback onComplete, Ease ease)
{
    Move(m_inScale, duration, delay, std::move(onComplete), ease);
}

void ScaleTransition::MoveOut(float duration, float delay, Callback onComplete, Ease ease)
{
    Move(m_outScale, duration, delay, std::move(onComplete), ease);
}

void ScaleTransition::Move(const Vector3& target, float duration, float delay, Callback onComplete, Ease ease)
{
    KillTween();
    m_onComplete = std::move(onComplete);
    RectTransform* transform = m_transform.Get();
    const Ref<GameObject> object = transform ? &transform->GetGameObject() : nullptr;
    m_tweener = TweenLocalScale(object, target, AccessibilitySettings::MotionDuration(duration))
                    .SetDelay(AccessibilitySettings::MotionDelay(delay))
                    .SetEase(ease)
                    .OnComplete([this] { OnTweenComplete(); });
}

void ScaleTransition::KillTween()
{
    m_tweener.Kill();
    m_tweener = {};
}

void ScaleTransition::OnTweenComplete()
{
    m_tweener = {};
    // Emptying the member before the call lets the callback start a new move and store its own
    // callback there.
    if (Callback onComplete = std::exchange(m_onComplete, {}))
    {
        onComplete();
    }
}

} // namespace tw
