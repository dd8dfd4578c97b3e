/*
 * Finds a scale at which a panel's shown parts, grown by GAP, overlap none of the active controls.
 * The constructor records the authored placements and the rectangle of each graphic under the
 * panel, so it must run while everything still stands in its authored place. Apply rebuilds the
 * combined extent when the parent's size or the shown set has changed, then searches downward from
 * full size and writes the local scale. OpenExtent reads the extent and scale that Apply left
 * behind, so it depends on Apply having run.
 */
#include "ui/screens/VideoPanelFit.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace tw
{

namespace
{
constexpr float SCALE_STEP = 0.02f;
constexpr float MIN_SCALE = 0.2f;

Rect Union(const Rect& a, const Rect& b)
{
    const float xMin = std::min(a.x, b.x);
    const float yMin = std::min(a.y, b.y);
    return {xMin, yMin, std::max(a.XMax(), b.XMax()) - xMin, std::max(a.YMax(), b.YMax()) - yMin};
}

Rect Grown(const Rect& r, float by)
{
    return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by};
}
} // namespace

VideoPanelFit::VideoPanelFit(RectTransform* panel, const std::vector<RectTransform*>& controls)
    : m_panel(panel)
{
    if (panel == nullptr)
    {
        return;
    }
    m_panelAuthored = PlacementOf(*panel);
    // The panel's own rectangle goes first with no switching child, so it counts in every extent
    // and Apply can start its union from the front element.
    m_parts.push_back({nullptr, panel->GetRect()});
    std::vector<Graphic*> graphics;
    panel->GetGameObject().GetComponentsInChildren(graphics, true);
    for (const Graphic* graphic : graphics)
    {
        const RectTransform* rect = graphic->GetGameObject().GetComponent<RectTransform>();
        if (rect == nullptr)
        {
            continue;
        }
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Converting into the panel's local space takes out the panel's own position and scale,
        // which lets ExtentAt apply any trial scale later.
        const Vector2 bottomLeft = panel->WorldToLocal(corners[0]);
        const Vector2 topRight = panel->WorldToLocal(corners[2]);
        Transform* child = &graphic->GetGameObject().GetTransform();
        // Climbs to the ancestor directly below the panel, whose active state decides whether this
        // part counts. For a graphic on the panel object itself the climb passes the panel and
        // ends at the root, so switchedBy becomes null and the part counts as the panel's own.
        while (child->Parent() != nullptr && child->Parent() != &panel->GetGameObject().GetTransform())
        {
            child = child->Parent();
        }
        GameObject* switchedBy = child->Parent() != nullptr ? &child->GetGameObject() : nullptr;
        m_parts.push_back(
            {switchedBy, {bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y}});
    }
    for (RectTransform* control : controls)
    {
        if (control != nullptr)
        {
            m_controls.push_back({control, PlacementOf(*control)});
        }
    }
}

VideoPanelFit::Placement VideoPanelFit::PlacementOf(const RectTransform& rect)
{
    return {rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(), rect.AnchoredPosition(), rect.SizeDelta()};
}

// Resolves anchors, pivot and offsets to a rectangle in the parent's space without touching the
// live transform. With parent {0, 0, 1000, 600}, both anchors and the pivot at (0.5, 0.5),
// anchoredPosition (100, 0) and sizeDelta (200, 100), the pivot lands at (600, 300) and the result
// is {500, 250, 200, 100}.
Rect VideoPanelFit::PlacedIn(const Placement& p, const Rect& parent)
{
    const Vector2 anchorMin{parent.x + parent.width * p.anchorMin.x,
                            parent.y + parent.height * p.anchorMin.y};
    const Vector2 anchorMax{parent.x + parent.width * p.anchorMax.x,
                            parent.y + parent.height * p.anchorMax.y};
    const Vector2 size{anchorMax.x - anchorMin.x + p.sizeDelta.x, anchorMax.y - anchorMin.y + p.sizeDelta.y};
    const Vector2 pivot{anchorMin.x + (anchorMax.x - anchorMin.x) * p.pivot.x + p.anchoredPosition.x,
                        anchorMin.y + (anchorMax.y - anchorMin.y) * p.pivot.y + p.anchoredPosition.y};
    return {pivot.x - size.x * p.pivot.x, pivot.y - size.y * p.pivot.y, size.x, size.y};
}

Rect VideoPanelFit::ExtentAt(float scale, const Rect& parent) const
{
    const Rect placed = PlacedIn(m_panelAuthored, parent);
    // Scaling leaves the pivot where it is and shrinks everything towards it: with the pivot at x
    // 600, a local extent from -300 with width 500 becomes 450 with width 250 at scale 0.5.
    const Vector2 pivot{placed.x + placed.width * m_panelAuthored.pivot.x,
                        placed.y + placed.height * m_panelAuthored.pivot.y};
    return {pivot.x + m_localExtent.x * scale, pivot.y + m_localExtent.y * scale, m_localExtent.width * scale,
            m_localExtent.height * scale};
}

Rect VideoPanelFit::OpenExtent() const
{
    const RectTransform* panel = m_panel.Get();
    return panel ? ExtentAt(m_scale, panel->ParentRect()) : Rect{};
}

// A bit per control that shows, then one per part whose child of the panel is switched on (the
// parts of one child share the child's state, so the few children fit in the bits left).
unsigned VideoPanelFit::ShownMask() const
{
    unsigned shown = 0;
    unsigned bit = 1;
    for (const Control& control : m_controls)
    {
        const RectTransform* rect = control.rect.Get();
        shown |= rect != nullptr && rect->GetGameObject().ActiveSelf() ? bit : 0u;
        // The bit advances even for a control that is gone or hidden, so the later bits keep their
        // meaning from call to call.
        bit <<= 1;
    }
    const GameObject* last = nullptr;
    for (const Part& part : m_parts)
    {
        const GameObject* child = part.switchedBy.Get();
        // Only neighbouring parts with the same child are merged into one bit.
        if (child == nullptr || child == last)
        {
            continue;
        }
        last = child;
        shown |= child->ActiveSelf() ? bit : 0u;
        bit <<= 1;
    }
    return shown;
}

float VideoPanelFit::Apply()
{
    RectTransform* panel = m_panel.Get();
    if (panel == nullptr)
    {
        return m_scale;
    }
    const Rect parent = panel->ParentRect();
    const unsigned shown = ShownMask();
    const Vector2 parentSize{parent.width, parent.height};
    // The parent's position is left out because the panel and the controls would move with it
    // together. The initial size of -1 and the all-ones mask make the first call go through.
    if (parentSize == m_lastParentSize && shown == m_lastShown)
    {
        return m_scale;
    }
    m_lastParentSize = parentSize;
    m_lastShown = shown;
    // Starting again from the panel's rectangle, not from the previous union, lets the extent
    // shrink when a part is switched off.
    m_localExtent = m_parts.front().local;
    for (const Part& part : m_parts)
    {
        if (!part.switchedBy || part.switchedBy->ActiveSelf())
        {
            m_localExtent = Union(m_localExtent, part.local);
        }
    }
    // The first clear scale on the way down is the largest one among the 0.02 steps. If none is
    // clear, the clamp after the loop settles on MIN_SCALE.
    float scale = 1.0f;
    for (; scale > MIN_SCALE; scale -= SCALE_STEP)
    {
        const Rect extent = Grown(ExtentAt(scale, parent), GAP);
        bool clear = true;
        for (size_t i = 0; i < m_controls.size() && clear; ++i)
        {
            const RectTransform* control = m_controls[i].rect.Get();
            // Controls are tested at their authored places, so one that is sliding in or out gives
            // the same answer as one at rest.
            clear = control == nullptr || !control->GetGameObject().ActiveSelf() ||
                    !extent.Overlaps(PlacedIn(m_controls[i].authored, parent));
        }
        if (clear)
        {
            break;
        }
    }
    m_scale = std::max(scale, MIN_SCALE);
    Transform& transform = panel->GetGameObject().GetTransform();
    const Vector3 current = transform.LocalScale();
    transform.SetLocalScale({m_scale, m_scale, current.z});
    return m_scale;
}

} // namespace tw
