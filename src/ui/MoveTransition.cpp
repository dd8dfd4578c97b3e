/*
 * Tweens an element's anchored position between two points fixed at construction. MoveIn and
 * MoveOut differ in their target and share Move, which replaces the running tween and parks the
 * caller's callback in m_onComplete until OnTweenComplete takes it. SetIn and SetOut write the
 * position directly and leave the tween as it is.
 */
#include "ui/MoveTransition.h"

#include "platform/tween/TweenService.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/AccessibilitySettings.h"

#include <utility>

namespace tw
{

// The out position is computed from m_inPosition, so that member must stay declared before
// m_outPosition. An element at (10, 20) with deltas (300, 0) gets (310, 20).
MoveTransition::MoveTransition(RectTransform& transform, float outdeltaX, float outdeltaY, bool useScaledTime)
    : m_transform(&transform), m_inPosition(transform.AnchoredPosition()),
      m_outPosition(m_inPosition + Vector2(outdeltaX, outdeltaY)), m_useScaledTime(useScaledTime)
{
}

MoveTransition::MoveTransition(Graphic& graphic, float outdeltaX, float outdeltaY, bool useScaledTime)
    : MoveTransition(*graphic.GetRectTransform(), outdeltaX, outdeltaY, useScaledTime)
{
}

MoveTransition::~MoveTransition()
{
    // The completion handler holds a bare this pointer, so the tween must not outlive the object.
    KillTween();
}

void MoveTransition::SetIn()
{
    if (RectTransform* t = m_transform.Get())
    {
        t->SetAnchoredPosition(m_inPosition);
    }
}

void MoveTransition::SetOut()
{
    if (RectTransform* t = m_transform.Get())
    {
        t->SetAnchoredPosition(m_outPosition);
    }
}

void MoveTransition::MoveIn(float duration, float delay, Callback onComplete, Ease ease)
{
    Move(m_inPosition, duration, delay, std::move(onComplete), ease);
}

void MoveTransition::MoveOut(float duration, float delay, Callback onComplete, Ease ease)
{
    Move(m_outPosition, duration, delay, std::move(onComplete), ease);
}

void MoveTransition::Move(const Vector2& target, float duration, float delay, Callback onComplete, Ease ease)
{
    KillTween();
    m_onComplete = std::move(onComplete);
    // The getter and setter capture this reference instead of the transition; once the element is
    // gone they read zero and write nothing.
    const Ref<RectTransform> transform = m_transform;
    m_tweener = TweenService::Instance()
                    .To(
                        [transform]
                        {
                            const RectTransform* t = transform.Get();
                            return t ? t->AnchoredPosition() : Vector2();
                        },
                        [transform](const Vector2& position)
                        {
                            if (RectTransform* t = transform.Get())
                            {
                                t->SetAnchoredPosition(position);
                            }
                        },
                        target, AccessibilitySettings::MotionDuration(duration))
                    .SetDelay(AccessibilitySettings::MotionDelay(delay))
                    .SetEase(ease)
                    .SetUpdate(m_useScaledTime ? UpdateType::Normal : UpdateType::Real)
                    .OnComplete([this] { OnTweenComplete(); });
}

void MoveTransition::KillTween()
{
    m_tweener.Kill();
    m_tweener = {};
}

void MoveTransition::OnTweenComplete()
{
    m_tweener = {};
    // The callback leaves the member before it runs, so it can start another move without that
    // move's callback being lost.
    if (Callback onComplete = std::exchange(m_onComplete, {}))
    {
        onComplete();
    }
}

} // namespace tw
