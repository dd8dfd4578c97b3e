/*
 * Tweens an element's position and scale together, either onto another element or back to the
 * values recorded at construction. Both moves first kill what is running, then share one helper
 * that starts a pair of tweens with the same timing. Only the position tween reports completion,
 * so the callback runs once per move.
 */
#include "ui/MatchTransition.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/AccessibilitySettings.h"
#include "ui/UIExtensions.h"

#include <utility>

namespace tw
{

// Records the out state from the live element, so construct this while the element is at rest in
// its out layout.
MatchTransition::MatchTransition(RectTransform& transform, CanvasScaler& canvasScaler)
    : m_transform(&transform), m_canvasScaler(&canvasScaler), m_outPosition(transform.AnchoredPosition()),
      m_outScale(transform.GetTransform().LocalScale())
{
}

MatchTransition::~MatchTransition()
{
    // The completion lambda captures `this`, so the tweens must not outlive the object.
    KillTweens();
}

void MatchTransition::SetOut()
{
    // Running tweens are not killed here and would go on writing over these values.
    if (RectTransform* t = m_transform.Get())
    {
        t->SetAnchoredPosition(m_outPosition);
        t->GetTransform().SetLocalScale(m_outScale);
    }
}

void MatchTransition::MoveIn(float duration, RectTransform& matchTransform, float delay, Callback onComplete,
                             Ease ease)
{
    KillTweens();
    RectTransform* element = m_transform.Get();
    CanvasScaler* scaler = m_canvasScaler.Get();
    // Nothing is started on this path, and `onComplete` is dropped without being called.
    if (!element || !scaler)
    {
        return;
    }
    const Vector3 local = element->GetTransform().LocalScale();
    const Vector3 match = matchTransform.GetTransform().LossyScale();
    const Vector3 own = element->GetTransform().LossyScale();

    const Vector2 m = UIExtensions::CanvasSpacePosition(matchTransform, *scaler);
    const Vector2 e = UIExtensions::CanvasSpacePosition(*element, *scaler);
    // The gap is in canvas units, while the anchored position moves in the parent's space, so it
    // goes through world space. It is transformed as a vector, since a difference must not pick up
    // either frame's translation.
    const Vector3 world = scaler->GetTransform().TransformVector(Vector3(m.x - e.x, m.y - e.y, 0.0f));
    const Transform* parent = element->GetTransform().Parent();
    const Vector3 d = parent ? parent->WorldToLocalMatrix().MultiplyVector(world) : world;

    const auto ratio = [](float a, float b)
    {
        // An own world scale of 0 gives a target of 0 instead of a division by zero.
        return b != 0.0f ? a / b : 0.0f;
    };
    // Multiplying by the ratio of world scales cancels the parents' scaling: local 1 with world 2,
    // matched to world 3, gives 1 * 3 / 2 = 1.5.
    Move(m_outPosition + Vector2(d.x, d.y),
         Vector3(local.x * ratio(match.x, own.x), local.y * ratio(match.y, own.y), 0.0f), duration, delay,
         std::move(onComplete), ease);
}

void MatchTransition::MoveOut(float duration, float delay, Callback onComplete, Ease ease)
{
    KillTweens();
    Move(m_outPosition, m_outScale, duration, delay, std::move(onComplete), ease);
}

void MatchTransition::Move(const Vector2& position, const Vector3& scale, float duration, float delay,
                           Callback onComplete, Ease ease)
{
    // Replaces any callback left over from a killed move, which therefore never runs.
    m_onComplete = std::move(onComplete);
    // The lambdas below capture this handle by value, so an element destroyed mid-tween is
    // skipped.
    const Ref<RectTransform> transform = m_transform;
    TweenService& tweens = TweenService::Instance();
    m_posTweener = tweens
                       .To(
                           [transform]
                           {
                               const RectTransform* t = transform.Get();
                               return t ? t->AnchoredPosition() : Vector2();
                           },
                           [transform](const Vector2& p)
                           {
                               if (RectTransform* t = transform.Get())
                               {
                                   t->SetAnchoredPosition(p);
                               }
                           },
                           position, AccessibilitySettings::MotionDuration(duration))
                       .SetDelay(AccessibilitySettings::MotionDelay(delay))
                       .SetEase(ease)
                       .OnComplete([this] { OnTweenComplete(); });
    // Uses the same adjusted duration and delay as the position tween, so the two stay in step.
    m_scaleTweener = tweens
                         .To(
                             [transform]
                             {
                                 const RectTransform* t = transform.Get();
                                 return t ? t->GetTransform().LocalScale() : Vector3();
                             },
                             [transform](const Vector3& s)
                             {
                                 if (RectTransform* t = transform.Get())
                                 {
                                     t->GetTransform().SetLocalScale(s);
                                 }
                             },
                             scale, AccessibilitySettings::MotionDuration(duration))
                         .SetDelay(AccessibilitySettings::MotionDelay(delay))
                         .SetEase(ease);
}

void MatchTransition::KillTweens()
{
    m_posTweener.Kill();
    m_scaleTweener.Kill();
    m_posTweener = {};
    m_scaleTweener = {};
}

void MatchTransition::OnTweenComplete()
{
    m_posTweener = {};
    m_scaleTweener = {};
    // Emptied before the call, so a callback that starts another move can store a new one without
    // it being cleared afterwards.
    if (Callback onComplete = std::exchange(m_onComplete, {}))
    {
        onComplete();
    }
}

} // namespace tw
