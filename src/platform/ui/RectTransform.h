#pragma once

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// The rectangle of a UI element, placed in its parent's rectangle by anchors and a pivot.
//
// - Anchors (normalised points of the parent's rectangle, min and max): when they coincide the
//   element keeps its size (`sizeDelta` is the size); when apart, the element stretches with the
//   parent and `sizeDelta` is what it has beyond the anchors' span.
// - Pivot (normalised point of the element's own rectangle): the point the anchored position
//   places, and the point the object's rotation and scale (its Transform's) turn and grow about.
// - Anchored position: the pivot's offset from the anchors' reference point (the point between
//   the anchors at the pivot's fractions).
// - Offsets: the element's lower-left and upper-right corners relative to the lower-left and
//   upper-right anchors; setting one moves that edge only.
//
// Units are the canvas's: UI units of a scaled canvas, pixels on a screen canvas at scale 1. The
// component writes its Transform's local x and y (z is kept); rotation and scale stay the
// Transform's own. A RectTransform without a RectTransform parent lays out in an empty parent
// rectangle at the origin, so its anchored position is its position and its size is sizeDelta
// (a Canvas sets these on its own rectangle every frame). Every getter is current at the moment
// it is called (it derives the layout from the parents). Main thread only.
class RectTransform : public Component
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical,
        NumAxes
    };
    enum class Edge
    {
        Left,
        Right,
        Top,
        Bottom,
        NumEdges
    };

    static void Describe(TypeDescriptor<RectTransform>& d);

    const Vector2& AnchorMin() const { return m_anchorMin; }
    const Vector2& AnchorMax() const { return m_anchorMax; }
    const Vector2& Pivot() const { return m_pivot; }
    const Vector2& AnchoredPosition() const { return m_anchoredPosition; }
    const Vector2& SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Changes the pivot and leaves the rectangle where it is (the anchored position follows),
    // as a layout tool does. SetPivotRaw keeps the anchored position instead, so the rectangle moves.
    void SetPivot(Vector2 v);
    void SetPivotRaw(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Makes the element `size` long along the axis with the current anchors (sizeDelta adjusted).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent and sets the distance from it and the size along it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors (0,0)-(1,1), zero offsets: the element covers its parent.
    void Stretch();

    // The rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const;
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    // The rectangle's corners in world space (screen pixels from the bottom-left for a screen
    // canvas): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    void GetLocalCorners(Vector3 out[4]) const;
    // The world bounds of the corners (screen pixels for a screen canvas).
    Rect WorldRect() const;
    // The parent's rectangle (its local space), or an empty rectangle at the origin.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;
    // Brings the Transform's local x/y in line with the anchors, for this element and its
    // parents, and returns the local-to-world matrix.
    Matrix4x4 LocalToWorld() const;
    // World point into the rectangle's local space (its plane's z dropped).
    Vector2 WorldToLocal(const Vector3& world) const;

    // Layout pass of the UI system: lays this element out in `parentRect` and returns its rect.
    Rect ApplyLayout(const Rect& parentRect);

private:
    friend class Canvas;

    Vector2 PivotPositionIn(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;
    void SyncTransform() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0.0f, 0.0f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_pivot{0.5f, 0.5f};
};

} // namespace tw
