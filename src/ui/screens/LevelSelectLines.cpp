/*
 * Places the level select's lines, stretches the main line to the length of a section and fades
 * the lines as a group. Init aligns the main line and the first gold line to their markers,
 * records the unstretched heights and lays out the further gold lines. Refresh measures from those
 * recorded heights, so it needs Init first, and repeated calls do not add up.
 */
#include "ui/screens/LevelSelectLines.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPolyline.h"
#include "ui/UIExtensions.h"

#include <string>

namespace tw
{

void LevelSelectLines::Describe(TypeDescriptor<LevelSelectLines>& d)
{
    d.Field("m_canvasScaler", &LevelSelectLines::m_canvasScaler);
    d.Field("m_topLine", &LevelSelectLines::m_topLine);
    d.Field("m_bottomLine", &LevelSelectLines::m_bottomLine);
    d.Field("m_goldLine", &LevelSelectLines::m_goldLine);
    d.Field("m_mainLinePos", &LevelSelectLines::m_mainLinePos);
    d.Field("m_goldLinePos", &LevelSelectLines::m_goldLinePos);
}

void LevelSelectLines::OnDestroy()
{
    // The fade's setter captures this component, so the tween must not go on running after it is
    // destroyed.
    m_fadeTween.Kill();
}

// The distance is measured in canvas space, so the two rects need not share a parent. If moved is
// at (100, 50), target at (130, 90), the anchored position is (10, 0) and the offset (-2, 0), the
// result is (38, 40). Without a scaler nothing moves, so it has to be set before Init.
void LevelSelectLines::Match(RectTransform& moved, const RectTransform& target, float offsetX,
                             float offsetY) const
{
    const CanvasScaler* scaler = m_canvasScaler.Get();
    if (!scaler)
    {
        return;
    }
    const Vector2 from = UIExtensions::CanvasSpacePosition(moved, *scaler);
    const Vector2 to = UIExtensions::CanvasSpacePosition(target, *scaler);
    moved.SetAnchoredPosition(moved.AnchoredPosition() + (to - from) + Vector2(offsetX, offsetY));
}

void LevelSelectLines::Init(int maxPages, float pageSize)
{
    m_mainLine = GetGameObject().GetComponent<UIPolyline>();
    UIPolyline* mainLine = m_mainLine.Get();
    if (!mainLine || mainLine->Points().empty())
    {
        Log::Error(Concat(GetGameObject().Name(), ": the level select's lines have no main line to draw"));
    }
    RectTransform* own = GetGameObject().GetComponent<RectTransform>();
    if (own && m_mainLinePos && mainLine)
    {
        // Half the line width is taken off in x, so a width of 8 shifts the object by -4 from the
        // marker. The gold line below gets the same correction in y.
        Match(*own, *m_mainLinePos, -0.5f * mainLine->LineWidth(), 0.0f);
    }
    UIPolyline* gold = m_goldLine.Get();
    RectTransform* goldRect = gold ? gold->GetRectTransform() : nullptr;
    if (goldRect && m_goldLinePos)
    {
        Match(*goldRect, *m_goldLinePos, 0.0f, -0.5f * gold->LineWidth());
    }
    m_initialMainlineY = mainLine && !mainLine->Points().empty() ? mainLine->Points().front().y : 0.0f;
    if (const UIPolyline* top = m_topLine.Get(); top && top->GetRectTransform())
    {
        m_initialToplineY = top->GetRectTransform()->AnchoredPosition().y;
    }

    m_goldLines.clear();
    if (!gold || !goldRect)
    {
        // Returning here leaves the gold line list empty, but the heights for Refresh are already
        // recorded, so the main line can still be stretched.
        Log::Error(Concat(GetGameObject().Name(), ": the level select's lines have no gold line to copy"));
        return;
    }
    m_goldLines.emplace_back(gold);
    Transform* parent = gold->GetTransform().Parent();
    const Vector3 scale = gold->GetTransform().LocalScale();
    // Starts at 1 because the authored line is index 0. The copies take their position from
    // goldRect, which must already be aligned to its marker. With a page size of 1000, k = 2
    // creates "GoldLineArea3" 2000 above the first.
    for (int k = 1; k < maxPages; ++k)
    {
        GameObject* clone = GetGameObject().GetWorld().CreateObject("GoldLineArea" + std::to_string(k + 1));
        clone->GetTransform().SetParent(parent, false);
        auto* rect = clone->AddComponent<RectTransform>();
        auto* line = clone->AddComponent<UIPolyline>();
        clone->GetTransform().SetLocalScale(scale);
        rect->SetAnchors(goldRect->AnchorMin(), goldRect->AnchorMax());
        rect->SetPivotRaw(goldRect->Pivot());
        rect->SetSizeDelta(goldRect->SizeDelta());
        rect->SetAnchoredPosition(goldRect->AnchoredPosition() +
                                  Vector2(0.0f, static_cast<float>(k) * pageSize));
        line->SetPoints(gold->Points());
        line->SetLineWidth(gold->LineWidth());
        line->SetColor(gold->GetColor());
        line->SetRaycastTarget(false);
        m_goldLines.emplace_back(line);
    }
}

void LevelSelectLines::Refresh(int numPages, float pageSize)
{
    // The stretch counts the steps between pages, not the pages: 4 pages of 1000 give 3000, while
    // 1 or 0 pages give 0 and restore the recorded heights.
    const float d = static_cast<float>(numPages > 0 ? numPages - 1 : 0) * pageSize;
    if (UIPolyline* mainLine = m_mainLine.Get(); mainLine && !mainLine->Points().empty())
    {
        std::vector<Vector2> points = mainLine->Points();
        // Only the y of the first point changes; its x and the other points stay, so the lower
        // part of the line keeps its place.
        points.front().y = m_initialMainlineY + d;
        mainLine->SetPoints(points);
    }
    if (UIPolyline* top = m_topLine.Get(); top && top->GetRectTransform())
    {
        RectTransform* rect = top->GetRectTransform();
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, m_initialToplineY + d});
    }
}

float LevelSelectLines::Alpha() const
{
    const UIPolyline* mainLine = m_mainLine.Get();
    return mainLine ? mainLine->Alpha() : 0.0f;
}

void LevelSelectLines::SetAlpha(float alpha)
{
    for (const Ref<UIPolyline>* line : {&m_mainLine, &m_topLine, &m_bottomLine})
    {
        if (UIPolyline* l = line->Get())
        {
            l->SetAlpha(alpha);
        }
    }
    // The authored gold line is covered here as well, because Init stores it as the first entry;
    // before Init this loop has nothing to do.
    for (const Ref<UIPolyline>& line : m_goldLines)
    {
        if (UIPolyline* l = line.Get())
        {
            l->SetAlpha(alpha);
        }
    }
}

void LevelSelectLines::Fade(float duration)
{
    // The old fade is stopped before the new one starts, and the new one begins at the main line's
    // current alpha, so a repeated call carries on from what is visible.
    m_fadeTween.Kill();
    m_fadeTween = TweenService::Instance().Value(Alpha(), 0.0f, duration, [this](float a) { SetAlpha(a); });
}

} // namespace tw
