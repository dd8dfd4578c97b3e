#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace tw
{

class GameObject;
class RectTransform;

// Keeps the level intro's video panel clear of the controls beside it (the start button, the AR
// toggle): where the canvas is too narrow for the panel's open columns at full size, as on a
// phone held upright, the panel is drawn smaller about its authored place until everything it
// can open leaves GAP units to each of them. Where there is room it keeps its authored size.
//
// The places compared are the authored ones, read at construction (before the panel folds its
// columns away and before the intro's transition moves anything), in the panel's parent, which
// the controls share; so the slides in and out do not change the answer. A control that is
// hidden (the AR toggle where AR is not supported) is not in the way, and neither is a part of the
// panel that is switched off (the broadcasting column where the platform cannot broadcast): the
// direct children of the panel count while they are active themselves. Main thread only.
class VideoPanelFit
{
public:
    static constexpr float GAP = 16.0f;

    VideoPanelFit(RectTransform* panel, const std::vector<RectTransform*>& controls);

    // Scales the panel for its parent's current size and the controls shown now; returns the
    // scale. Cheap when nothing changed since the last call.
    float Apply();
    // What the panel covers with every column open, in its parent's space, at its current scale.
    Rect OpenExtent() const;

private:
    struct Placement
    {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct Control
    {
        Ref<RectTransform> rect;
        Placement authored;
    };
    struct Part
    {
        Ref<GameObject> switchedBy; // the panel's child it lies in; null: the panel itself
        Rect local;                 // around the panel's pivot, at scale 1
    };

    static Placement PlacementOf(const RectTransform& rect);
    static Rect PlacedIn(const Placement& placement, const Rect& parent);
    Rect ExtentAt(float scale, const Rect& parent) const;
    unsigned ShownMask() const;

    Ref<RectTransform> m_panel;
    Placement m_panelAuthored;
    std::vector<Part> m_parts;
    Rect m_localExtent; // of the parts shown at the last Apply, around the panel's pivot, at scale 1
    std::vector<Control> m_controls;
    Vector2 m_lastParentSize{-1.0f, -1.0f};
    unsigned m_lastShown = ~0u; // a bit per control, then per part
    float m_scale = 1.0f;
};

} // namespace tw
