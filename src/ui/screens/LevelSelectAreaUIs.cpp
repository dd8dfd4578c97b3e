/*
 * Builds a pool of level select pages and deals the front part of it to whichever section is
 * shown. The first Reset runs Build, which copies the root page, sets up the lines and gives the
 * pages their gold lines. Reset then works out how many areas the section can show, rebuilds that
 * section's list, resizes the lines and binds the pages to their areas. The sections share the
 * page objects, so a page holds the data of the section that was reset last.
 */
#include "ui/screens/LevelSelectAreaUIs.h"

#include "data/LevelAreaData.h"
#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPolyline.h"
#include "ui/screens/LevelAreaUI.h"
#include "ui/screens/LevelSelectLines.h"
#include "util/SceneObjectExtension.h"

#include <algorithm>

namespace tw
{

LevelSelectAreaUIs::LevelSelectAreaUIs(LevelAreaUI& root, LevelSelectLines& lines, float areaPageSize,
                                       GameData& gameData)
    : m_root(&root), m_lines(&lines), m_gameData(&gameData), m_areaPageSize(areaPageSize)
{
}

const std::vector<Ref<LevelAreaUI>>& LevelSelectAreaUIs::UIs() const
{
    return m_sectionUis[static_cast<size_t>(m_currentSection)];
}

void LevelSelectAreaUIs::Build()
{
    LevelAreaUI* root = m_root.Get();
    LevelSelectLines* lines = m_lines.Get();
    GameData* data = m_gameData.Get();
    const RectTransform* source = root ? root->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // Nothing has been added to m_allUIs at this point, so after a failed build the pool is still
    // empty and the next Reset tries again.
    if (!root || !lines || !data || !source)
    {
        Log::Error("Level select: no page, lines or game data to build the pages from");
        return;
    }
    const int n = GameData::NUM_ORIGINAL_AREAS;
    m_allUIs.emplace_back(root);
    Transform* parent = root->GetTransform().Parent();
    for (int i = 1; i < n; ++i)
    {
        GameObject* page =
            SceneLoader::Instantiate(root->GetGameObject().GetWorld(),
                                     SRResources::Templates::Screens::LevelSelectPage().Path(), parent);
        LevelAreaUI* ui = page ? page->GetComponent<LevelAreaUI>() : nullptr;
        if (!ui)
        {
            Log::Error("Level select: the page template has no LevelAreaUI; the section shows fewer pages");
            // Stopping here keeps the pool free of gaps: index i stays the page at height i, and
            // the lines below are built for the number of pages that really exist.
            break;
        }
        page->SetName(root->GetGameObject().Name() + std::to_string(i + 1));
        m_allUIs.emplace_back(ui);
    }
    const auto marker = [root](const char* name)
    {
        GameObject* found = SceneObjectExtension::FindChild(root->GetGameObject(), name, true);
        return found ? found->GetComponent<RectTransform>() : nullptr;
    };
    // The order matters: Init aligns the lines to the markers, so they must be set first, and Init
    // fills the gold line list that is read next.
    lines->SetMarkers(marker(MAIN_LINE_MARKER), marker(GOLD_LINE_MARKER));
    lines->Init(static_cast<int>(m_allUIs.size()), m_areaPageSize);
    const std::vector<Ref<UIPolyline>>& goldLines = lines->GoldLines();
    const int areaCount = static_cast<int>(data->Areas().size());
    for (size_t i = 0; i < m_allUIs.size(); ++i)
    {
        // A page beyond the content gets a null area, and one beyond the gold lines a null line.
        // The offset grows by one page size per index, so with a size of 1000 page 2 is given
        // 2000.
        LevelAreaData* area = static_cast<int>(i) < areaCount ? data->Areas()[i].get() : nullptr;
        UIPolyline* gold = i < goldLines.size() ? goldLines[i].Get() : nullptr;
        m_allUIs[i]->Init(area, gold, *source, static_cast<float>(i) * m_areaPageSize);
    }
    for (int s = 0; s < static_cast<int>(GameData::SECTION::NUM_SECTIONS); ++s)
    {
        // Capped by the pool size, since a build that broke off early would otherwise make the
        // range below run past the end of m_allUIs.
        const int count = std::min<int>(GameData::NumAreasInSection(static_cast<GameData::SECTION>(s)),
                                        static_cast<int>(m_allUIs.size()));
        m_sectionUis[static_cast<size_t>(s)].assign(m_allUIs.begin(), m_allUIs.begin() + count);
    }
}

void LevelSelectAreaUIs::Reset(GameData::SECTION section)
{
    m_currentSection = section;
    if (m_allUIs.empty())
    {
        Build();
    }
    GameData* data = m_gameData.Get();
    LevelSelectLines* lines = m_lines.Get();
    if (!data)
    {
        return;
    }
    const int start = GameData::SectionStartIdx(section);
    const int areaCount = static_cast<int>(data->Areas().size());
    std::vector<Ref<LevelAreaUI>>& uis = m_sectionUis[static_cast<size_t>(section)];
    // With a section of 4 areas starting at index 10 and 12 areas in the content, min(4, 2) gives
    // 2 pages. With only 8 areas the difference is -2, which the clamp turns into 0. The upper
    // bound keeps the assign below inside the pool.
    const int count = std::clamp(std::min(GameData::NumAreasInSection(section), areaCount - start), 0,
                                 static_cast<int>(m_allUIs.size()));
    if (count < GameData::NumAreasInSection(section) && !m_reportedShort[static_cast<size_t>(section)])
    {
        m_reportedShort[static_cast<size_t>(section)] = true;
        Log::Error(Concat("Level select: the content holds ", std::max(0, areaCount - start),
                          " of the section's ", GameData::NumAreasInSection(section),
                          " areas; it shows those"));
    }
    uis.assign(m_allUIs.begin(), m_allUIs.begin() + count);
    if (lines)
    {
        lines->Refresh(count, m_areaPageSize);
    }
    // Walks the whole pool and not just the section's part, so that pages left active by a longer
    // section are switched off.
    for (int i = 0; i < static_cast<int>(m_allUIs.size()); ++i)
    {
        LevelAreaUI* page = m_allUIs[static_cast<size_t>(i)].Get();
        if (!page)
        {
            continue;
        }
        const bool inSection = i < count;
        page->GetGameObject().SetActive(inSection);
        if (inSection)
        {
            page->Refresh(data->Areas()[static_cast<size_t>(start + i)].get());
        }
    }
}

} // namespace tw
