/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. Changes
 * of value, range or rounding pass through Set, which limits the value, updates the visuals and
 * then tells listeners. Pointer input runs the other way, from a place in the slide area to a
 * fraction and on to a value, so SetFromPointer and UpdateVisuals must agree on area and
 * direction.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void Slider::Describe(TypeDescriptor<Slider>& d)
{
    // Selectable's own Describe lists the shared fields.
    d.Base<Selectable>();
    d.Field("m_fillRect", &Slider::m_fillRect);
    d.Field("m_handleRect", &Slider::m_handleRect);
    d.Field("m_direction", &Slider::m_direction);
    d.Field("m_minValue", &Slider::m_minValue);
    d.Field("m_maxValue", &Slider::m_maxValue);
    d.Field("m_wholeNumbers", &Slider::m_wholeNumbers);
    d.Field("m_value", &Slider::m_value);
}

void Slider::Start()
{
    // Brings a stored value into range without raising the event.
    m_value = Clamped(m_value);
    UpdateVisuals();
}

float Slider::Clamped(float value) const
{
    // std::clamp needs its limits in order, so a range given as 10 to 0 is sorted first.
    const float lo = std::min(m_minValue, m_maxValue), hi = std::max(m_minValue, m_maxValue);
    value = std::clamp(value, lo, hi);
    return m_wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const
{
    return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float t)
{
    // For a range of 10 to 20, a t of 0.25 gives 12.5, which Set rounds to 13 with whole numbers
    // on.
    SetValue(m_minValue + (m_maxValue - m_minValue) * Mathf::Clamp01(t));
}

void Slider::Set(float value, bool notify)
{
    value = Clamped(value);
    const bool changed = value != m_value;
    m_value = value;
    // Runs even when the value is the same, because SetRange relies on it: 5 stays 5 when 0..10
    // becomes 0..20, but the handle moves from 0.5 to 0.25.
    UpdateVisuals();
    if (changed && notify)
    {
        // Raised last, so listeners find the new value and visuals in place.
        m_onValueChanged.Raise(m_value);
    }
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

void Slider::SetRange(float minValue, float maxValue)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool on)
{
    m_wholeNumbers = on;
    // A value of 2.6 becomes 3 and is announced; switching the option off does not bring the
    // fraction back.
    Set(m_value, true);
}

void Slider::SetDirection(Direction d)
{
    m_direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect)
{
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    m_handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const float t = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    if (RectTransform* fill = m_fillRect.Get())
    {
        Vector2 min = fill->AnchorMin(), max = fill->AnchorMax();
        // References into min and max, so the anchors of the other axis are written back
        // unchanged.
        float& lo = axis == 0 ? min.x : min.y;
        float& hi = axis == 0 ? max.x : max.y;
        // At t 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        lo = Reversed() ? 1.0f - t : 0.0f;
        hi = Reversed() ? 1.0f : t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_handleRect.Get())
    {
        Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
        // Both anchors meet at this one point, so the handle keeps its own size along the axis
        // while it moves.
        const float at = Reversed() ? 1.0f - t : t;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vector2 screenPosition)
{
    // The handle moves within its parent (the slide area), else within the slider itself.
    const RectTransform* area = nullptr;
    if (const RectTransform* handle = m_handleRect.Get())
    {
        // The handle's anchors are fractions of this rectangle, so measuring the pointer in it
        // puts the handle under the pointer.
        area = handle->ParentRectTransform();
    }
    else if (const RectTransform* fill = m_fillRect.Get())
    {
        area = fill->ParentRectTransform();
    }
    if (!area)
    {
        area = GetGameObject().GetComponent<RectTransform>();
    }
    if (!area)
    {
        return;
    }
    const Vector2 local = area->WorldToLocal({screenPosition.x, screenPosition.y, 0.0f});
    const Rect r = area->GetRect();
    float t = Horizontal() ? Mathf::InverseLerp(r.XMin(), r.XMax(), local.x)
                           : Mathf::InverseLerp(r.YMin(), r.YMax(), local.y);
    if (Reversed())
    {
        // Undoes the flip made in UpdateVisuals: in an area from -50 to 50, a pointer at 25 is
        // 0.75, or 0.25 when reversed.
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e)
{
    // The base records the press first; the value then jumps to the pressed point.
    Selectable::OnPointerDown(e);
    if (IsInteractable())
    {
        SetFromPointer(e.position);
    }
}

void Slider::OnDrag(const PointerEventData& e)
{
    // Checked on each event, so a drag stops acting once the slider is made non-interactable.
    if (IsInteractable())
    {
        SetFromPointer(e.position);
    }
}

bool Slider::OnMove(MoveDirection direction)
{
    const bool horizontalMove = direction == MoveDirection::Left || direction == MoveDirection::Right;
    if (horizontalMove != Horizontal() || !IsInteractable())
    {
        // A move across the slider is not used, which leaves it free to change focus.
        return false;
    }
    const bool towardsMax = direction == MoveDirection::Right || direction == MoveDirection::Up;
    const float step = m_wholeNumbers ? 1.0f : (m_maxValue - m_minValue) * 0.1f;
    // Right or up raises the value, and lowers it when reversed. The step is 1 for whole numbers,
    // else a tenth of the range: 5 for 0..50.
    SetValue(m_value + ((towardsMax != Reversed()) ? step : -step));
    // Also true at the end of the range, so focus does not slip away there.
    return true;
}

} // namespace tw
