/*
 * Builds the ordered list of areas and answers questions about sections, neighbours, locks and
 * medals from it. Awake creates the progress objects first, then loads the areas and hands them to
 * BuildTree, which gives each one its index, its section and the area it depends on. Most queries
 * turn an area or section into a global index and check it against the list, as the loaded content
 * can be shorter than the fixed section layout. Unlock events travel from level to area to this
 * object.
 */
#include "data/GameData.h"

#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "data/PlayerProgress.h"
#include "data/TutorialData.h"
#include "game/SRResources.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetDatabase.h"

#include <algorithm>

namespace tw
{

// Constructor and destructor are defined here because the header only forward-declares
// TutorialData, and the unique_ptr member needs the complete type to destroy it.
GameData::GameData() = default;
GameData::~GameData() = default;

void GameData::Awake()
{
    m_playerProgress = std::make_shared<PlayerProgress>();
    m_tutorialData = std::make_unique<TutorialData>();
    BuildTree(LoadCatalogueAreas());
}

std::vector<std::shared_ptr<LevelAreaData>> GameData::LoadCatalogueAreas()
{
    std::vector<ResourceEntry> entries = SRResources::Gameplay::GetContents("LevelAreaData");
    // Catalogue order is the authors' order; the tree's order is the asset names' ("Area01" on).
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ResourceEntry& a, const ResourceEntry& b) { return a.Name() < b.Name(); });
    std::vector<std::shared_ptr<LevelAreaData>> areas;
    areas.reserve(entries.size());
    for (const ResourceEntry& entry : entries)
    {
        if (auto area = AssetDatabase::Instance().Load<LevelAreaData>(entry.Path()))
        {
            areas.push_back(std::move(area));
        }
    }
    return areas;
}

void GameData::BuildTree(std::vector<std::shared_ptr<LevelAreaData>> areas)
{
    // Lets BuildTree work without a prior Awake; progress that already exists is kept, so a
    // rebuilt tree runs over the same progress.
    if (!m_playerProgress)
    {
        m_playerProgress = std::make_shared<PlayerProgress>();
    }
    if (!m_tutorialData)
    {
        m_tutorialData = std::make_unique<TutorialData>();
    }
    // The old subscriptions are dropped before the areas they were made on are released.
    m_areaConnections.clear();
    m_areas.clear();
    // Nulls go before any index is given out, so the indices have no gaps and the other methods
    // can use entries of m_areas without a null check.
    std::erase(areas, nullptr);
    LevelAreaData* previous = nullptr;
    for (size_t i = 0; i < areas.size(); ++i)
    {
        const int index = static_cast<int>(i);
        LevelAreaData& area = *areas[i];
        area.Init(previous, index, SectionFromAreaIdx(index), AreaWithinSectionIdx(index), m_playerProgress);
        m_areaConnections.emplace_back(area.OnAreaUnlocked.Subscribe([this](LevelAreaData& unlocked)
                                                                     { OnAreaUnlocked.Raise(unlocked); }));
        m_areaConnections.emplace_back(
            area.OnLevelUnlocked.Subscribe([this](LevelData& unlocked) { OnLevelUnlocked.Raise(unlocked); }));
        m_areas.push_back(areas[i]);
        // A section's first area has no previous area and is always open.
        previous = IsLastAreaInSection(index) ? nullptr : &area;
    }
    // The sum is 10 + 4 + 3 = 17. A different count is only logged; the tree stays in use, which
    // is why the queries check their indices against the real size.
    const int expected = NUM_ORIGINAL_AREAS + NUM_BLACK_AREAS + NUM_REALITY_AREAS;
    if (static_cast<int>(m_areas.size()) != expected)
    {
        Log::Error(
            Concat("GameData: the content has ", m_areas.size(), " areas, the game expects ", expected));
    }
}

GameData::SECTION GameData::SectionFromAreaIdx(int globalAreaIdx)
{
    // The highest start is tested first: 15 is REALITY, 12 fails that test and is BLACK, and
    // whatever is below 10, negative values included, is ORIGINAL.
    if (globalAreaIdx >= REALITY_AREAS_START_IDX)
    {
        return SECTION::REALITY;
    }
    if (globalAreaIdx >= BLACK_AREAS_START_IDX)
    {
        return SECTION::BLACK;
    }
    return SECTION::ORIGINAL;
}

int GameData::AreaWithinSectionIdx(int globalAreaIdx)
{
    // Global index 12 is in BLACK, which starts at 10, so the result is 2. The -1 that AreaIndex
    // gives for an absent area stays -1, as ORIGINAL starts at 0.
    return globalAreaIdx - SectionStartIdx(SectionFromAreaIdx(globalAreaIdx));
}

int GameData::AreaWithinSectionIdx(const LevelAreaData* areaData) const
{
    return AreaWithinSectionIdx(AreaIndex(areaData));
}

int GameData::SectionStartIdx(SECTION section)
{
    switch (section)
    {
    case SECTION::BLACK:
        return BLACK_AREAS_START_IDX;
    case SECTION::REALITY:
        return REALITY_AREAS_START_IDX;
    default:
        return 0;
    }
}

int GameData::NumAreasInSection(SECTION section)
{
    switch (section)
    {
    case SECTION::BLACK:
        return NUM_BLACK_AREAS;
    case SECTION::REALITY:
        return NUM_REALITY_AREAS;
    default:
        return NUM_ORIGINAL_AREAS;
    }
}

bool GameData::IsLastAreaInSection(int areaIdx)
{
    // True for 9, 13 and 16. BuildTree uses this to break the chain of locks and NextArea to stop.
    return areaIdx == BLACK_AREAS_START_IDX - 1 || areaIdx == REALITY_AREAS_START_IDX - 1 ||
           areaIdx == REALITY_AREAS_START_IDX + NUM_REALITY_AREAS - 1;
}

int GameData::AreaIndex(const LevelAreaData* areaData) const
{
    for (size_t i = 0; i < m_areas.size(); ++i)
    {
        if (areaData != nullptr && m_areas[i].get() == areaData)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

LevelAreaData* GameData::AreaData(SECTION section, int indexInSection) const
{
    const int index = indexInSection + SectionStartIdx(section);
    // The index in the section is tested on its own because the sum can hide a negative one: BLACK
    // with -1 would give 9, the last ORIGINAL area.
    if (indexInSection < 0 || index < 0 || index >= static_cast<int>(m_areas.size()))
    {
        return nullptr;
    }
    return m_areas[static_cast<size_t>(index)].get();
}

GameData::SECTION GameData::SectionFromLevel(const LevelData* level)
{
    if (level == nullptr || level->Area() == nullptr)
    {
        return SECTION::ORIGINAL;
    }
    return level->Area()->Section();
}

std::shared_ptr<LevelData> GameData::NextLevel(const LevelData* level) const
{
    if (level == nullptr)
    {
        return nullptr;
    }
    for (size_t a = 0; a < m_areas.size(); ++a)
    {
        const auto levels = m_areas[a]->Levels();
        for (size_t s = 0; s < levels.size(); ++s)
        {
            // Levels are matched by address, so an equal copy of a level is not found.
            if (levels[s] != level)
            {
                continue;
            }
            if (s + 1 < levels.size())
            {
                return m_areas[a]->SharedLevel(static_cast<int>(s + 1));
            }
            // Unlike NextArea, this does not stop at the end of a section: the last slot of area 9
            // leads to the first slot of area 10.
            if (a + 1 < m_areas.size())
            {
                return m_areas[a + 1]->SharedLevel(0);
            }
            return nullptr;
        }
    }
    return nullptr;
}

LevelAreaData* GameData::NextArea(const LevelAreaData* area) const
{
    const int index = AreaIndex(area);
    if (index < 0 || IsLastAreaInSection(index) || index + 1 >= static_cast<int>(m_areas.size()))
    {
        return nullptr;
    }
    return m_areas[static_cast<size_t>(index + 1)].get();
}

LevelAreaData* GameData::MostRecentlyUnlockedArea(SECTION section) const
{
    const int start = SectionStartIdx(section);
    // Limits the scan to areas that were loaded. With 12 areas BLACK has min(4, 12 - 10) = 2 to
    // look at; with 8 the count is -2, so the loop does not run and the result is null.
    const int count = std::min(NumAreasInSection(section), static_cast<int>(m_areas.size()) - start);
    for (int i = 0; i < count; ++i)
    {
        LevelAreaData* area = m_areas[static_cast<size_t>(start + i)].get();
        if (area->IsLocked())
        {
            continue;
        }
        // The test for the last area comes first and so keeps the look at the following area
        // inside the section and the list.
        if (i == count - 1 || m_areas[static_cast<size_t>(start + i + 1)]->IsLocked())
        {
            return area;
        }
    }
    return nullptr;
}

std::shared_ptr<LevelData> GameData::LevelDataForScene(const SceneData* sceneData) const
{
    // Without this early return, a null argument would match the first level that has no scene
    // data.
    if (sceneData == nullptr)
    {
        return nullptr;
    }
    for (const auto& area : m_areas)
    {
        const auto levels = area->Levels();
        for (size_t s = 0; s < levels.size(); ++s)
        {
            if (levels[s] != nullptr && levels[s]->GetSceneData() == sceneData)
            {
                return area->SharedLevel(static_cast<int>(s));
            }
        }
    }
    return nullptr;
}

void GameData::CountPlayerMedals(int& gold, int& silver, int& bronze, int& noMedal) const
{
    gold = silver = bronze = noMedal = 0;
    if (!m_playerProgress)
    {
        return;
    }
    for (const auto& area : m_areas)
    {
        for (const LevelData* level : area->Levels())
        {
            // Declared inside the loop, so no medal carries over from the previous level.
            LevelData::Medal medal = LevelData::Medal::NoMedal;
            if (level == nullptr || !m_playerProgress->CurrentMedalForLevel(*level, medal))
            {
                continue;
            }
            switch (medal)
            {
            case LevelData::Medal::Gold:
                ++gold;
                break;
            case LevelData::Medal::Silver:
                ++silver;
                break;
            case LevelData::Medal::Bronze:
                ++bronze;
                break;
            default:
                ++noMedal;
                break;
            }
        }
    }
}

void GameData::Reset()
{
    // The tree is not rebuilt here; each area refreshes its own lock when the progress raises
    // OnProgressReset.
    if (m_playerProgress)
    {
        m_playerProgress->Reset();
    }
    if (m_tutorialData)
    {
        m_tutorialData->Reset();
    }
}

} // namespace tw
