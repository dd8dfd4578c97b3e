#pragma once

#include "data/GameData.h"
#include "platform/core/Ref.h"

#include <array>
#include <vector>

namespace tw
{

class LevelAreaUI;
class LevelSelectLines;

// The level select's pages, built once on the first Reset and shared by the three sections: as
// many pages as ORIGINAL has areas (the authored first page and copies of it), of which BLACK and
// REALITY use the first four and three. Reset binds the section's pages to its areas. Pages whose
// area the content lacks are left out of the section's list.
class LevelSelectAreaUIs
{
public:
    // Markers in the first page where the main line and the gold line start.
    static constexpr const char* MAIN_LINE_MARKER = "MainLinePos";
    static constexpr const char* GOLD_LINE_MARKER = "GoldLinePos";

    LevelSelectAreaUIs(LevelAreaUI& root, LevelSelectLines& lines, float areaPageSize, GameData& gameData);

    void Reset(GameData::SECTION section);

    // The pages of the current section, bottom to top.
    const std::vector<Ref<LevelAreaUI>>& UIs() const;
    const std::vector<Ref<LevelAreaUI>>& AllUIs() const { return m_allUIs; }
    GameData::SECTION CurrentSection() const { return m_currentSection; }

private:
    void Build();

    std::array<std::vector<Ref<LevelAreaUI>>, static_cast<size_t>(GameData::SECTION::NUM_SECTIONS)>
        m_sectionUis;
    std::vector<Ref<LevelAreaUI>> m_allUIs;
    Ref<LevelAreaUI> m_root;
    Ref<LevelSelectLines> m_lines;
    Ref<GameData> m_gameData;
    float m_areaPageSize = 0.0f;
    GameData::SECTION m_currentSection = GameData::SECTION::ORIGINAL;
    std::array<bool, static_cast<size_t>(GameData::SECTION::NUM_SECTIONS)> m_reportedShort{};
};

} // namespace tw
