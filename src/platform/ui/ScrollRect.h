#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/IPointerHandler.h"

namespace tw
{

class RectTransform;

// A view that moves m_content (a child of m_viewport, by default this object's rectangle) by
// dragging and the mouse wheel, along the allowed axes. A drag starts once the pointer has moved
// the event system's drag threshold, and takes the press from any button it began on (no click
// follows). Released, the content keeps its velocity and slows by m_decelerationRate per second
// (m_inertia); dragged past its edges it follows with growing resistance and springs back in
// about m_elasticity seconds (Elastic), or stops at them (Clamped). All motion runs on unscaled
// time, so it works while the game is paused. Snapping and flicks are built on top by the game,
// reading Velocity() and setting NormalizedPosition.
class ScrollRect : public Component, public IPointerHandler
{
public:
    enum class MovementType
    {
        Unrestricted,
        Elastic,
        Clamped,
        NumTypes
    };

    static void Describe(TypeDescriptor<ScrollRect>& d);

    void LateUpdate() override;
    void OnDisable() override;

    RectTransform* Content() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on) { m_horizontal = on; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool on) { m_vertical = on; }
    MovementType Movement() const { return m_movementType; }
    void SetMovement(MovementType type) { m_movementType = type; }
    float Elasticity() const { return m_elasticity; }
    void SetElasticity(float seconds) { m_elasticity = seconds; }
    bool Inertia() const { return m_inertia; }
    void SetInertia(bool on) { m_inertia = on; }
    float DecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    float ScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float s) { m_scrollSensitivity = s; }

    // Content velocity in the viewport's units per second.
    Vector2 Velocity() const { return m_velocity; }
    void SetVelocity(Vector2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }
    // 0..1 per axis: 0 shows the content's left (bottom) end, 1 its right (top) end.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    // Raised whenever the content moved, with the normalised position.
    EventSink<void(Vector2)> OnValueChanged() { return m_onValueChanged; }

    bool WantsDrag() const override { return true; }
    bool WantsScroll() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e, Vector2 scroll) override;

private:
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    // How far the content must move (viewport units) to sit inside the view again, given a move
    // of `delta` first.
    Vector2 CalculateOffset(Vector2 delta) const;
    Vector2 PointerInContentParent(Vector2 screen) const;
    void SetContentPosition(Vector2 position);

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 1.0f;

    Vector2 m_velocity;
    Vector2 m_springVelocity;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_previousPosition;
    bool m_hasPrevious = false;
    Event<void(Vector2)> m_onValueChanged;
};

} // namespace tw
