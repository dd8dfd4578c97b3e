/*
 * Slides a rectangle along x between its x at construction and an offset one. Both directions go
 * through Slide, which starts an independent tween and moves the callback into it, so a running
 * slide does not depend on this object staying alive.
 */
#include "ui/SlideTransition.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"
#include "ui/AccessibilitySettings.h"

#include <utility>

namespace tw
{

SlideTransition::SlideTransition(GameObject& obj, float offset)
    : m_rectTransform(obj.GetComponent<RectTransform>())
{
    if (const RectTransform* t = m_rectTransform.Get())
    {
        m_initialPosition = t->AnchoredPosition().x;
    }
    // An x of 40 with an offset of 500 gives an out x of 540. Without a rectangle the initial x
    // stays 0 and this equals the offset.
    m_amount = m_initialPosition + offset;
}

void SlideTransition::Reset()
{
    if (RectTransform* t = m_rectTransform.Get())
    {
        t->SetAnchoredPosition({m_amount, t->AnchoredPosition().y});
    }
}

void SlideTransition::TransitionIn(float transitionTime, Callback onComplete)
{
    Slide(m_initialPosition, transitionTime, std::move(onComplete));
}

void SlideTransition::TransitionOut(float transitionTime, Callback onComplete)
{
    Slide(m_amount, transitionTime, std::move(onComplete));
}

void SlideTransition::Slide(float x, float transitionTime, Callback onComplete)
{
    const RectTransform* rect = m_rectTransform.Get();
    if (!rect)
    {
        // No tween is started here, so the callback does not run either.
        return;
    }
    const Ref<RectTransform> transform = m_rectTransform;
    TweenService::Instance()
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
            Vector2(x, rect->AnchoredPosition().y), AccessibilitySettings::MotionDuration(transitionTime))
        .OnComplete(
            [onComplete = std::move(onComplete)]
            {
                if (onComplete)
                {
                    onComplete();
                }
            });
}

} // namespace tw
