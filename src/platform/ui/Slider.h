#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace tw
{

class RectTransform;

// A value between m_minValue and m_maxValue (whole numbers only with m_wholeNumbers) set by
// pressing or dragging along the slider's rectangle, or with focus by the arrows along its
// direction (a tenth of the range a press, or 1 for whole numbers). m_fillRect is anchored from
// the start to the value; m_handleRect's anchors sit at the value. Changes raise
// OnValueChanged(value); SetValueWithoutNotify is silent.
class Slider : public Selectable
{
public:
    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom,
        NumDirections
    };

    static void Describe(TypeDescriptor<Slider>& d);

    void Start() override;

    float Value() const { return m_value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool on);
    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction d);
    RectTransform* FillRect() const { return m_fillRect.Get(); }
    RectTransform* HandleRect() const { return m_handleRect.Get(); }
    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);
    EventSink<void(float)> OnValueChanged() { return m_onValueChanged; }

    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool OnMove(MoveDirection direction) override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPosition);
    bool Horizontal() const
    {
        return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft;
    }
    bool Reversed() const
    {
        return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    }

    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
    Direction m_direction = Direction::LeftToRight;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Event<void(float)> m_onValueChanged;
};

} // namespace tw
