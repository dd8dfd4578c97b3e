#pragma once

#include "data/GameData.h"
#include "platform/core/Event.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/DataAsset.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

template <typename T> class TypeDescriptor;
class LevelData;
class PlayerProgress;

// One area of six levels (authored: the levels in slot order) and what the tree gives it at
// start-up: the previous area of its section, its section and index, its lock and display name.
//
// Slots: 0 to 3 are the ordinary levels, 4 the boss level, 5 the gold run.
class LevelAreaData : public DataAsset
{
public:
    static constexpr int NUM_LEVELS_PER_AREA = 6;
    static constexpr int NUM_UNLOCKED_LEVELS_PER_AREA = 4;
    static constexpr int BOSS_LEVEL_INDEX = 4;
    static constexpr int NUM_NON_GOLD_LEVELS_PER_AREA = 5;
    static constexpr int GOLD_RUN_LEVEL_INDEX = 5;

    LevelAreaData();
    ~LevelAreaData() override;

    // Raised with this area when its lock opens.
    Event<void(LevelAreaData&)> OnAreaUnlocked;
    // Relays every OnLevelUnlocked of this area's levels.
    Event<void(LevelData&)> OnLevelUnlocked;
    // Raised after any area's display name was recomputed.
    static Event<void()> OnAreaNameRefreshed;

    // Localisation keys of the areas' names by in-section index.
    static constexpr std::array<std::string_view, 10> AREA_NAMES_KEYS = {
        "TEXT_ONE", "TEXT_TWO",   "TEXT_THREE", "TEXT_FOUR", "TEXT_FIVE",
        "TEXT_SIX", "TEXT_SEVEN", "TEXT_EIGHT", "TEXT_NINE", "TEXT_TEN"};

    // Wires the area and then its levels into the tree. The area subscribes to the progress's
    // completion and reset events before its levels do, so its lock is always refreshed before
    // theirs. `previousLevelAreaData` (null for a section's first area) must outlive this area's
    // use of it. Calling Init again replaces everything the previous Init set up.
    void Init(LevelAreaData* previousLevelAreaData, int areaIndex, GameData::SECTION section,
              int areaIndexInSection, std::shared_ptr<PlayerProgress> progress);

    // Unlocked without a previous area; otherwise locked until slots 0 to 4 of the previous area
    // are all completed, with any medal. Not const on the progress: its reads fill its cache.
    void RefreshLock(PlayerProgress& progress);
    void RefreshAreaName();
    void HandleLevelCompleted(LevelData& level, float timeLeft);

    const std::string& Name() const { return m_name; }
    // The levels in slot order; an entry is null where the authored level failed to load.
    std::span<LevelData* const> Levels() const { return m_levelList; }
    // The level of a slot, shared; null out of range or not loaded.
    std::shared_ptr<LevelData> SharedLevel(int slot) const;
    int AreaIndexInSection() const { return m_areaIndexInSection; }
    int AreaIndex() const { return m_areaIndex; }
    GameData::SECTION Section() const { return m_section; }
    LevelAreaData* PreviousLevelAreaData() const { return m_previousLevelAreaData; }
    bool IsLocked() const { return m_locked; }

    // Checks the authored level list once it is read.
    void OnLoaded() override;

    static void Describe(TypeDescriptor<LevelAreaData>& d);

private:
    void InitLevels();

    std::vector<AssetRef<LevelData>> m_levels;
    // m_levels as plain pointers, the list the range locks and progress queries walk.
    std::vector<LevelData*> m_levelList;
    LevelAreaData* m_previousLevelAreaData = nullptr;
    std::shared_ptr<PlayerProgress> m_progress;
    std::string m_name;
    GameData::SECTION m_section = GameData::SECTION::ORIGINAL;
    int m_areaIndexInSection = 0;
    int m_areaIndex = -1;
    bool m_locked = false;

    ScopedConnection m_languageConnection;
    ScopedConnection m_completedConnection;
    ScopedConnection m_resetConnection;
    std::vector<ScopedConnection> m_levelConnections;
};

} // namespace tw
