#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPolyline.h"

#include <vector>

namespace tw
{

class CanvasScaler;
class RectTransform;
class UIPolyline;

// The lines of the level select: the main line (the polyline on this object) that runs up
// through every page of a section, its caps at the top and bottom, and one gold line per page that
// leads to the page's gold level. The main line's first point is its top end; Refresh moves it
// and the top cap to the last page of the section.
//
// Init runs once, when the level select builds its pages: it moves this object onto
// m_mainLinePos and the first gold line onto m_goldLinePos (both markers in the first page) and
// clones the gold line for every further page ("GoldLineArea2", ...).
class LevelSelectLines : public Component
{
public:
    static void Describe(TypeDescriptor<LevelSelectLines>& d);

    void OnDestroy() override;

    // Unset fields are taken from these (the markers live in the first page, the scaler on the UI
    // root, outside the lines' own template).
    void SetCanvasScaler(CanvasScaler* scaler)
    {
        if (!m_canvasScaler)
        {
            m_canvasScaler = scaler;
        }
    }
    void SetMarkers(RectTransform* mainLinePos, RectTransform* goldLinePos)
    {
        if (!m_mainLinePos)
        {
            m_mainLinePos = mainLinePos;
        }
        if (!m_goldLinePos)
        {
            m_goldLinePos = goldLinePos;
        }
    }
    void Init(int maxPages, float pageSize);
    void Refresh(int numPages, float pageSize);
    void SetAlpha(float alpha);
    void ResetAlpha() { SetAlpha(1.0f); }
    // Every line to alpha 0 over `duration` seconds of game time.
    void Fade(float duration);

    // Index = page; empty before Init.
    const std::vector<Ref<UIPolyline>>& GoldLines() const { return m_goldLines; }
    UIPolyline* MainLine() const { return m_mainLine.Get(); }
    float Alpha() const;

private:
    // Adds the canvas-space offset from `moved` to `target` (plus the offset) to moved's position.
    void Match(RectTransform& moved, const RectTransform& target, float offsetX, float offsetY) const;

    Ref<CanvasScaler> m_canvasScaler;
    Ref<UIPolyline> m_topLine;
    Ref<UIPolyline> m_bottomLine;
    Ref<UIPolyline> m_goldLine;
    Ref<RectTransform> m_mainLinePos;
    Ref<RectTransform> m_goldLinePos;
    std::vector<Ref<UIPolyline>> m_goldLines;
    Ref<UIPolyline> m_mainLine;
    float m_initialMainlineY = 0.0f;
    float m_initialToplineY = 0.0f;
    Tween m_fadeTween;
};

} // namespace tw
