/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a transform
 * position. GetRect recurses to the topmost rectangle and works out sizes on the way back, while
 * SyncTransform walks the same chain and also writes each pivot position into its Transform.
 * Setters change the fields and then sync, and world-space queries sync before they read. A Canvas
 * at the top updates its own rectangle before either walk relies on it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace tw
{

void RectTransform::Describe(TypeDescriptor<RectTransform>& d)
{
    d.Field("m_anchorMin", &RectTransform::m_anchorMin);
    d.Field("m_anchorMax", &RectTransform::m_anchorMax);
    d.Field("m_anchoredPosition", &RectTransform::m_anchoredPosition);
    d.Field("m_sizeDelta", &RectTransform::m_sizeDelta);
    d.Field("m_pivot", &RectTransform::m_pivot);
}

RectTransform* RectTransform::ParentRectTransform() const
{
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const
{
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parentRect) const
{
    // The size is the anchors' span plus the size delta: anchors 0 and 1 in a parent 400 wide with
    // a delta of -20 give 380. The origin is the pivot, so a pivot of 0.5 puts the left edge at
    // -190.
    const float w = (m_anchorMax.x - m_anchorMin.x) * parentRect.width + m_sizeDelta.x;
    const float h = (m_anchorMax.y - m_anchorMin.y) * parentRect.height + m_sizeDelta.y;
    return {-m_pivot.x * w, -m_pivot.y * h, w, h};
}

Vector2 RectTransform::PivotPositionIn(const Rect& parentRect) const
{
    const Vector2 anchorMin{parentRect.x + m_anchorMin.x * parentRect.width,
                            parentRect.y + m_anchorMin.y * parentRect.height};
    const Vector2 anchorMax{parentRect.x + m_anchorMax.x * parentRect.width,
                            parentRect.y + m_anchorMax.y * parentRect.height};
    // The reference point lies between the anchors in proportion to the pivot, and the anchored
    // position is added to it. When both anchors coincide, the pivot has no effect here.
    return Vector2{anchorMin.x + (anchorMax.x - anchorMin.x) * m_pivot.x,
                   anchorMin.y + (anchorMax.y - anchorMin.y) * m_pivot.y} +
           m_anchoredPosition;
}

Rect RectTransform::GetRect() const
{
    if (const RectTransform* parent = ParentRectTransform())
    {
        return RectIn(parent->GetRect());
    }
    // A canvas sizes its own rectangle to its target, so it reads right before the first UI frame.
    if (Canvas* canvas = GetGameObject().GetComponent<Canvas>())
    {
        canvas->UpdateRootRect();
    }
    // With no parent the anchors span nothing, so the size delta is the whole size.
    return RectIn(Rect{});
}

Rect RectTransform::ApplyLayout(const Rect& parentRect)
{
    const Vector2 p = PivotPositionIn(parentRect);
    Transform& t = GetTransform();
    const Vector3& local = t.LocalPosition();
    // The transform is written only when x or y really changes, and its z is kept.
    if (local.x != p.x || local.y != p.y)
    {
        t.SetLocalPosition({p.x, p.y, local.z});
    }
    return RectIn(parentRect);
}

void RectTransform::SyncTransform() const
{
    // Parents first: a parent's size decides where this pivot sits.
    const RectTransform* chain[64];
    int count = 0;
    // The chain starts with this object, so count is at least 1 and the last entry is the topmost
    // one.
    for (const RectTransform* r = this; r && count < 64; r = r->ParentRectTransform())
    {
        chain[count++] = r;
    }
    // A canvas at the top sizes itself to its target first, so values read before the first UI
    // frame are already those of the screen.
    if (Canvas* canvas = chain[count - 1]->GetGameObject().GetComponent<Canvas>())
    {
        canvas->UpdateRootRect();
    }
    // The top is laid out against an empty rectangle; each result then serves as the parent of the
    // next one down.
    Rect parentRect;
    for (int i = count - 1; i >= 0; --i)
    {
        // The cast lets const queries sync; ApplyLayout changes the Transform but none of the
        // layout fields.
        parentRect = const_cast<RectTransform*>(chain[i])->ApplyLayout(parentRect);
    }
}

Matrix4x4 RectTransform::LocalToWorld() const
{
    SyncTransform();
    return GetTransform().LocalToWorldMatrix();
}

void RectTransform::SetAnchorMin(Vector2 v)
{
    m_anchorMin = v;
    SyncTransform();
}

void RectTransform::SetAnchorMax(Vector2 v)
{
    m_anchorMax = v;
    SyncTransform();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    m_anchorMin = min;
    m_anchorMax = max;
    SyncTransform();
}

void RectTransform::SetPivot(Vector2 v)
{
    // The pivot's point between the anchors moves with the pivot too, so only the part of the size
    // beyond the anchors' span is left to make up.
    const Vector2 delta = v - m_pivot;
    // Keeps an unrotated, unscaled rectangle in place: with a size delta of 100, moving the pivot
    // from 0 to 1 adds 100 to the position, and the left edge stays put.
    m_anchoredPosition += Vector2::Scale(delta, m_sizeDelta);
    m_pivot = v;
    SyncTransform();
}

void RectTransform::SetPivotRaw(Vector2 v)
{
    // The anchored position is not compensated, so the rectangle can shift, unlike with SetPivot.
    m_pivot = v;
    SyncTransform();
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    m_anchoredPosition = v;
    SyncTransform();
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    m_sizeDelta = v;
    SyncTransform();
}

Vector2 RectTransform::OffsetMin() const
{
    // Distance of the lower left corner from the lower left anchor. Position 10, size delta 100
    // and pivot 0.5 give -40, and OffsetMax gives 60.
    return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::OffsetMax() const
{
    return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2::One() - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 v)
{
    // Moves the lower left corner while the upper right one stays. From offsets -40 and 60 with
    // pivot 0.5, setting -20 makes the size delta 80 and the position 20, so OffsetMax is still
    // 60.
    const Vector2 offset = v - OffsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += Vector2::Scale(offset, Vector2::One() - m_pivot);
    SyncTransform();
}

void RectTransform::SetOffsetMax(Vector2 v)
{
    const Vector2 offset = v - OffsetMax();
    m_sizeDelta += offset;
    m_anchoredPosition += Vector2::Scale(offset, m_pivot);
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const Rect parent = ParentRect();
    if (axis == Axis::Horizontal)
    {
        // Subtracts what the anchors already contribute: half of a parent 400 wide gives 200, so a
        // size of 300 needs a delta of 100.
        m_sizeDelta.x = size - (m_anchorMax.x - m_anchorMin.x) * parent.width;
    }
    else
    {
        m_sizeDelta.y = size - (m_anchorMax.y - m_anchorMin.y) * parent.height;
    }
    SyncTransform();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    float& aMin = vertical ? m_anchorMin.y : m_anchorMin.x;
    float& aMax = vertical ? m_anchorMax.y : m_anchorMax.x;
    aMin = aMax = anchor;
    float& sd = vertical ? m_sizeDelta.y : m_sizeDelta.x;
    sd = size;
    const float pivot = vertical ? m_pivot.y : m_pivot.x;
    float& pos = vertical ? m_anchoredPosition.y : m_anchoredPosition.x;
    // Insets count inwards, so they are negative from the right or top. Inset 10, size 100 and
    // pivot 0.5 from the right give -60, which puts the right edge at -10.
    pos = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    SyncTransform();
}

void RectTransform::Stretch()
{
    m_anchorMin = Vector2::Zero();
    m_anchorMax = Vector2::One();
    m_sizeDelta = Vector2::Zero();
    m_anchoredPosition = Vector2::Zero();
    SyncTransform();
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const
{
    // Corners go clockwise from the lower left, relative to the pivot.
    const Rect r = GetRect();
    out[0] = {r.XMin(), r.YMin(), 0};
    out[1] = {r.XMin(), r.YMax(), 0};
    out[2] = {r.XMax(), r.YMax(), 0};
    out[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const
{
    // Syncs the chain before the corners are read, then transforms them in place.
    const Matrix4x4 m = LocalToWorld();
    GetLocalCorners(out);
    for (int i = 0; i < 4; ++i)
    {
        out[i] = m.MultiplyPoint3x4(out[i]);
    }
}

Rect RectTransform::WorldRect() const
{
    Vector3 c[4];
    GetWorldCorners(c);
    // Takes the bounds of all four corners, since under rotation any of them can be the extreme
    // one.
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (int i = 1; i < 4; ++i)
    {
        x0 = std::min(x0, c[i].x), y0 = std::min(y0, c[i].y);
        x1 = std::max(x1, c[i].x), y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

Vector2 RectTransform::WorldToLocal(const Vector3& world) const
{
    const Vector3 p = LocalToWorld().Inverse().MultiplyPoint3x4(world);
    return {p.x, p.y};
}

} // namespace tw
