/*
 * Scrolls a content rectangle inside a view by changing its anchored position, from drags, wheel
 * steps and its own motion after release. OnBeginDrag records where pointer and content started,
 * OnDrag places the content from those two points, and LateUpdate measures the velocity meanwhile,
 * then glides or springs once m_dragging is off. CalculateOffset tells the moving code how far a
 * planned step would leave the content outside the view. Moves end in SetContentPosition, which
 * holds locked axes still and raises the change event.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace tw
{
namespace
{

// Past an edge the content follows less and less: never more than the view's size.
float RubberDelta(float overStretching, float viewSize)
{
    // A view without size would divide by zero below.
    if (viewSize <= 0.0f)
    {
        return 0.0f;
    }
    // Follows about half the pull at first, then flattens towards viewSize, with the sign of the
    // input: in a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards the target, as game UIs ease things into place.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // Keeps omega finite when the time given is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 however long the frame is, so a slow frame
    // cannot blow the spring up. With smoothTime 0.1 and dt 0.02, omega is 20, x is 0.4 and e is
    // about 0.67.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the step has passed the target from either side; stopping there at zero speed
    // keeps the spring from swinging back.
    if ((target - current > 0.0f) == (result > target))
    {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

} // namespace

// Registers the settings only; drag and velocity state is left out.
void ScrollRect::Describe(TypeDescriptor<ScrollRect>& d)
{
    d.Field("m_content", &ScrollRect::m_content);
    d.Field("m_viewport", &ScrollRect::m_viewport);
    d.Field("m_horizontal", &ScrollRect::m_horizontal);
    d.Field("m_vertical", &ScrollRect::m_vertical);
    d.Field("m_movementType", &ScrollRect::m_movementType);
    d.Field("m_elasticity", &ScrollRect::m_elasticity);
    d.Field("m_inertia", &ScrollRect::m_inertia);
    d.Field("m_decelerationRate", &ScrollRect::m_decelerationRate);
    d.Field("m_scrollSensitivity", &ScrollRect::m_scrollSensitivity);
}

RectTransform* ScrollRect::Viewport() const
{
    RectTransform* v = m_viewport.Get();
    return v ? v : GetGameObject().GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const
{
    const RectTransform* v = Viewport();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const
{
    const RectTransform* content = m_content.Get();
    const RectTransform* view = Viewport();
    if (!content || !view)
    {
        return {};
    }
    // All four corners go through the view's space, because with a rotated content the first
    // corner need not be the lowest or leftmost.
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Vector2 lo = view->WorldToLocal(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i)
    {
        const Vector2 p = view->WorldToLocal(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

// Shifts the measured bounds by the planned step and compares edges, so the content itself is not
// moved. With a view from 0 to 100 and content from 0 to 300, a step of +20 leaves a gap on the
// left and gives -20; a step of -250 puts the right end at 50 and gives +50.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    const Rect view = ViewBounds();
    Rect content = ContentBounds();
    content.x += delta.x;
    content.y += delta.y;
    Vector2 offset;
    if (m_horizontal)
    {
        if (content.width <= view.width || content.XMin() > view.XMin())
        {
            offset.x = view.XMin() - content.XMin(); // short content keeps to the left
        }
        else if (content.XMax() < view.XMax())
        {
            offset.x = view.XMax() - content.XMax();
        }
    }
    if (m_vertical)
    {
        if (content.height <= view.height || content.YMax() < view.YMax())
        {
            offset.y = view.YMax() - content.YMax(); // short content keeps to the top
        }
        else if (content.YMin() > view.YMin())
        {
            offset.y = view.YMin() - content.YMin();
        }
    }
    return offset;
}

// Uses the parent's space because the anchored position is measured there, and because the
// content's own space moves with the drag and would feed the motion back into the pointer.
Vector2 ScrollRect::PointerInContentParent(Vector2 screen) const
{
    const RectTransform* content = m_content.Get();
    const RectTransform* parent = content ? content->ParentRectTransform() : nullptr;
    return parent ? parent->WorldToLocal({screen.x, screen.y, 0.0f}) : screen;
}

void ScrollRect::SetContentPosition(Vector2 position)
{
    RectTransform* content = m_content.Get();
    if (!content)
    {
        return;
    }
    Vector2 p = content->AnchoredPosition();
    if (m_horizontal)
    {
        p.x = position.x;
    }
    if (m_vertical)
    {
        p.y = position.y;
    }
    // The event is raised only for a real change, and after the move, so listeners get the new
    // normalised position.
    if (p != content->AnchoredPosition())
    {
        content->SetAnchoredPosition(p);
        m_onValueChanged.Raise(NormalizedPosition());
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData& e)
{
    if (!m_content.Get() || !IsActiveAndEnabled())
    {
        return;
    }
    m_dragging = true;
    // Catching a gliding content stops it; LateUpdate measures a fresh velocity from here.
    m_velocity = {};
    m_springVelocity = {};
    // Together with the correction below this comes to the press point: pressed at 100 and
    // recognised at 110, it is 110 - (110 - 100) = 100, so the first OnDrag moves the content by
    // the full 10.
    m_pointerStart = PointerInContentParent(e.position);
    m_contentStart = m_content->AnchoredPosition();
    // The threshold's travel is not lost: the content starts where the finger now is.
    m_pointerStart =
        m_pointerStart - (PointerInContentParent(e.position) - PointerInContentParent(e.pressPosition));
}

void ScrollRect::OnDrag(const PointerEventData& e)
{
    if (!m_dragging || !m_content.Get())
    {
        return;
    }
    const Vector2 pointer = PointerInContentParent(e.position);
    // Worked out from the drag's start on each event rather than from the last position, so the
    // resistance below does not add up from event to event.
    Vector2 position = m_contentStart + (pointer - m_pointerStart);
    const Vector2 current = m_content->AnchoredPosition();
    const Vector2 offset = CalculateOffset(position - current);
    position += offset;
    if (m_movementType == MovementType::Elastic)
    {
        const Rect view = ViewBounds();
        if (offset.x != 0.0f)
        {
            // The position is at the edge by now; this lets it out again by the damped amount.
            // Pulled 20 past the left edge of a 100 wide view, offset.x is -20 and the content
            // rests about 9.9 past the edge.
            position.x -= RubberDelta(offset.x, view.width);
        }
        if (offset.y != 0.0f)
        {
            position.y -= RubberDelta(offset.y, view.height);
        }
    }
    else if (m_movementType == MovementType::Unrestricted)
    {
        // Takes the edge correction back, as this mode has no limits; Clamped keeps it.
        position -= offset;
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&)
{
    // The measured velocity is kept, and the next LateUpdate carries on with it.
    m_dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData&, Vector2 scroll)
{
    if (!m_content.Get())
    {
        return;
    }
    Vector2 delta{-scroll.x, -scroll.y};
    delta = delta * (m_scrollSensitivity * 20.0f);
    // A view that scrolls only sideways also answers a plain vertical wheel.
    if (!m_vertical && m_horizontal && delta.x == 0.0f)
    {
        delta.x = delta.y;
    }
    Vector2 position =
        m_content->AnchoredPosition() + Vector2{m_horizontal ? delta.x : 0.0f, m_vertical ? -delta.y : 0.0f};
    // The wheel stops at the edges in Elastic mode too, without any stretch.
    if (m_movementType != MovementType::Unrestricted)
    {
        position += CalculateOffset(position - m_content->AnchoredPosition());
    }
    SetContentPosition(position);
}

void ScrollRect::OnDisable()
{
    // OnDrag does nothing after this until a new OnBeginDrag.
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = m_content.Get();
    if (!content)
    {
        return;
    }
    const float dt = Time::UnscaledDeltaTime();
    // The velocity measurement below divides by dt.
    if (dt <= 0.0f)
    {
        return;
    }
    const Vector2 position = content->AnchoredPosition();
    if (!m_dragging)
    {
        const Vector2 offset = CalculateOffset({});
        Vector2 next = position;
        for (int axis = 0; axis < 2; ++axis)
        {
            float& p = axis == 0 ? next.x : next.y;
            float& v = axis == 0 ? m_velocity.x : m_velocity.y;
            float& sv = axis == 0 ? m_springVelocity.x : m_springVelocity.y;
            const float o = axis == 0 ? offset.x : offset.y;
            if (m_movementType == MovementType::Elastic && o != 0.0f)
            {
                // The spring's first frame takes over the glide's velocity, so content flung past
                // an edge slows down smoothly instead of halting there.
                sv = sv == 0.0f ? v : sv;
                p = SmoothDamp(p, p + o, sv, m_elasticity, dt);
                // The spring owns the motion now; a leftover glide velocity would push the content
                // on once it is back inside.
                v = 0.0f;
                if (std::fabs(sv) < 1.0f && std::fabs(o) < 0.5f)
                {
                    p += o;
                    sv = 0.0f;
                }
            }
            else if (m_inertia)
            {
                sv = 0.0f;
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135, a speed of 1000 falls to 135 in one step of 1 s or in two of 0.5 s.
                v *= std::pow(m_decelerationRate, dt);
                // Decay alone never reaches zero, so a crawl is cut off here.
                if (std::fabs(v) < 1.0f)
                {
                    v = 0.0f;
                }
                p += v * dt;
            }
            else
            {
                v = 0.0f;
                sv = 0.0f;
            }
        }
        if (m_movementType == MovementType::Clamped)
        {
            // The content still stands at `position`, so the planned step is passed in for the
            // check.
            next += CalculateOffset(next - position);
        }
        SetContentPosition(next);
    }
    else if (m_inertia && m_hasPrevious)
    {
        // Blends towards the latest speed by dt * 10, at most 1: at dt 0.02 a fifth of the
        // difference is taken. Holding the pointer still before release thus fades the velocity
        // out.
        const Vector2 measured = (position - m_previousPosition) / dt;
        m_velocity = m_velocity + (measured - m_velocity) * std::min(dt * 10.0f, 1.0f);
    }
    // Read back after the move, so the next frame's measurement starts from where the content
    // really is.
    m_previousPosition = content->AnchoredPosition();
    m_hasPrevious = true;
}

Vector2 ScrollRect::NormalizedPosition() const
{
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    Vector2 n;
    const float spanX = content.width - view.width, spanY = content.height - view.height;
    // With a view from 0 to 100 and content of 300 starting at -50, this is 50 / 200 = 0.25. The
    // result is not clamped: stretched past an edge it leaves 0..1. Content no larger than the
    // view reports 0.
    n.x = spanX > 0.0f ? (view.XMin() - content.XMin()) / spanX : 0.0f;
    n.y = spanY > 0.0f ? (view.YMin() - content.YMin()) / spanY : 0.0f;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 target)
{
    RectTransform* content = m_content.Get();
    if (!content)
    {
        return;
    }
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float spanX = bounds.width - view.width, spanY = bounds.height - view.height;
    Vector2 delta;
    if (spanX > 0.0f)
    {
        // The inverse of NormalizedPosition: for 0.25 and a span of 200 the content's left edge
        // belongs at -50, and delta is the way there from its present place.
        delta.x = (view.XMin() - target.x * spanX) - bounds.XMin();
    }
    if (spanY > 0.0f)
    {
        delta.y = (view.YMin() - target.y * spanY) - bounds.YMin();
    }
    SetContentPosition(content->AnchoredPosition() + delta);
    // Otherwise a glide in progress would carry the content away from the position just set.
    m_velocity = {};
}

} // namespace tw
