/*
 * Fades a graphic or a canvas group between two alphas, the one it had at construction and that
 * plus an offset. The constructors hide the kind of target behind a getter and a setter, so the
 * rest is the same for both. A transition has at most one tween and one callback, and a new move
 * replaces both. The tween's functions point back to this object, so the destructor kills it.
 */
#include "ui/AlphaTransition.h"

#include "platform/core/Ref.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "ui/AccessibilitySettings.h"
#include "ui/UIExtensions.h"

#include <utility>

namespace tw
{

AlphaTransition::AlphaTransition(Graphic& graphic, float outDeltaAlpha)
{
    // The lambdas check this Ref on each call: once the graphic is gone, setting does nothing and
    // reading gives 0.
    Ref<Graphic> target(&graphic);
    m_setAlpha = [target](float alpha)
    {
        if (Graphic* g = target.Get())
        {
            UIExtensions::SetAlpha(*g, alpha);
        }
    };
    m_getAlpha = [target]
    {
        const Graphic* g = target.Get();
        return g ? g->Alpha() : 0.0f;
    };
    m_in = graphic.Alpha();
    // The offset is signed: an alpha of 1 with -1 gives an out value of 0.
    m_out = m_in + outDeltaAlpha;
}

AlphaTransition::AlphaTransition(CanvasGroup& group, float outDeltaAlpha)
{
    Ref<CanvasGroup> target(&group);
    m_setAlpha = [target](float alpha)
    {
        if (CanvasGroup* g = target.Get())
        {
            g->SetAlpha(alpha);
        }
    };
    m_getAlpha = [target]
    {
        const CanvasGroup* g = target.Get();
        return g ? g->Alpha() : 0.0f;
    };
    m_in = group.Alpha();
    m_out = m_in + outDeltaAlpha;
}

AlphaTransition::~AlphaTransition()
{
    KillTween();
}

void AlphaTransition::SetIn()
{
    m_setAlpha(m_in);
}

void AlphaTransition::SetOut()
{
    m_setAlpha(m_out);
}

void AlphaTransition::MoveIn(float duration, float delay, Callback onComplete, Ease ease)
{
    Move(m_in, duration, delay, std::move(onComplete), ease);
}

void AlphaTransition::MoveOut(float duration, float delay, Callback onComplete, Ease ease)
{
    Move(m_out, duration, delay, std::move(onComplete), ease);
}

void AlphaTransition::Move(float target, float duration, float delay, Callback onComplete, Ease ease)
{
    KillTween();
    m_onComplete = std::move(onComplete);
    // Starts from the target's present alpha, so a move reversed halfway does not jump. With
    // reduce motion on, a 0.5 s fade after 0.3 s becomes 0.2 s after 0.2 s.
    m_tweener = TweenService::Instance()
                    .To([this] { return m_getAlpha(); }, [this](float alpha) { m_setAlpha(alpha); }, target,
                        AccessibilitySettings::FadeDuration(duration))
                    .SetDelay(AccessibilitySettings::MotionDelay(delay))
                    .SetEase(ease)
                    .OnComplete([this] { OnTweenComplete(); });
}

void AlphaTransition::KillTween()
{
    m_tweener.Kill();
    m_tweener = {};
}

void AlphaTransition::OnTweenComplete()
{
    // Cleared before the callback, which may start a new move; clearing afterwards would drop that
    // move's handle.
    m_tweener = {};
    // Taken out first: the callback may start the next move, which stores its own.
    if (Callback onComplete = std::exchange(m_onComplete, {}))
    {
        onComplete();
    }
}

} // namespace tw
