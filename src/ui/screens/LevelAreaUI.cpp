/*
 * Places one level select page and hands each of its buttons the level of the matching slot. Init
 * does the placement and the first fill, and Refresh later swaps the levels without moving the
 * page. Both get levels through LevelOf, which shares m_reportedArea with them so that a gap in
 * the content doesn't flood the log. Show and ShowGold are passed on to the buttons.
 */
#include "ui/screens/LevelAreaUI.h"

#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/screens/AreaLevelButton.h"

namespace tw
{

namespace
{
// The area's level in a slot; null where the content has none (logged once per area and page).
std::shared_ptr<LevelData> LevelOf(const LevelAreaData* area, int slot, const LevelAreaData*& reported)
{
    std::shared_ptr<LevelData> level = area ? area->SharedLevel(slot) : nullptr;
    // Only the last reported area is remembered. Two empty slots in one area log once, but a page
    // switched from lacking area A to lacking area B and back to A logs three times. A null area
    // yields null levels without a log.
    if (!level && area && reported != area)
    {
        reported = area;
        Log::Error(Concat("Level select: area ", area->AreaIndex() + 1, " (", area->Name(),
                          ") lacks levels; its page shows the ones it has"));
    }
    return level;
}
} // namespace

void LevelAreaUI::Describe(TypeDescriptor<LevelAreaUI>& d)
{
    d.Field("m_levelButtons", &LevelAreaUI::m_levelButtons);
}

void LevelAreaUI::Init(LevelAreaData* areaData, UIPolyline* goldLine, const RectTransform& sourceTransform,
                       float yOffset)
{
    m_area = areaData;
    RectTransform* own = GetGameObject().GetComponent<RectTransform>();
    // The page that is itself the source already has the right parent and layout, so only copies
    // take them over.
    if (own && own != &sourceTransform)
    {
        own->GetTransform().SetParent(sourceTransform.GetTransform().Parent(), false);
        own->SetAnchors(sourceTransform.AnchorMin(), sourceTransform.AnchorMax());
        own->SetPivotRaw(sourceTransform.Pivot());
        own->SetSizeDelta(sourceTransform.SizeDelta());
        own->GetTransform().SetLocalScale(sourceTransform.GetTransform().LocalScale());
    }
    if (own)
    {
        // The position is set last and for the source page too, so that page stays put only with a
        // yOffset of 0. With the source at y 0 and an offset of 1080, a copy lands at y 1080.
        own->SetAnchoredPosition(sourceTransform.AnchoredPosition() + Vector2(0.0f, yOffset));
    }
    if (m_levelButtons.size() != NUM_BUTTONS)
    {
        Log::Error(Concat(GetGameObject().Name(), ": a level select page holds ", m_levelButtons.size(),
                          " level buttons instead of ", NUM_BUTTONS));
    }
    // A wrong button count is logged but not fatal: the loop runs over the buttons there are, and
    // unset references are skipped while the others keep their slot numbers.
    for (size_t i = 0; i < m_levelButtons.size(); ++i)
    {
        if (AreaLevelButton* button = m_levelButtons[i].Get())
        {
            button->Init(LevelOf(areaData, static_cast<int>(i), m_reportedArea), goldLine,
                         static_cast<int>(i));
        }
    }
}

void LevelAreaUI::Refresh(LevelAreaData* areaData)
{
    m_area = areaData;
    for (size_t i = 0; i < m_levelButtons.size(); ++i)
    {
        if (AreaLevelButton* button = m_levelButtons[i].Get())
        {
            button->Refresh(LevelOf(areaData, static_cast<int>(i), m_reportedArea));
        }
    }
}

void LevelAreaUI::Show(bool visible)
{
    for (const Ref<AreaLevelButton>& button : m_levelButtons)
    {
        if (AreaLevelButton* b = button.Get())
        {
            b->Show(visible);
        }
    }
}

void LevelAreaUI::ShowGold()
{
    for (const Ref<AreaLevelButton>& button : m_levelButtons)
    {
        if (AreaLevelButton* b = button.Get())
        {
            b->ShowGold();
        }
    }
}

} // namespace tw
