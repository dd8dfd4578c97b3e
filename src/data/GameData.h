#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace tw
{

template <typename T> class TypeDescriptor;
class LevelAreaData;
class LevelData;
class PlayerProgress;
class SceneData;
class TutorialData;

// The content tree and the player's progress through it, for the whole run: a behaviour on the
// game controller's object. At creation (Awake) it creates the player progress and the tutorial
// progress, loads every area asset of the catalogue's "Gameplay" folder in asset-name order and
// wires them (sections, indices, locks, names) over that progress.
//
// Global area indices run from 0 in that order; ORIGINAL owns 0 to 9, BLACK 10 to 13 and
// REALITY 14 to 16. Queries with an index or a section take these fixed runs and return null
// where the loaded content has no such area.
class GameData : public Component
{
public:
    enum class SECTION
    {
        ORIGINAL,
        BLACK,
        REALITY,
        NUM_SECTIONS
    };

    static constexpr int NUM_ORIGINAL_AREAS = 10;
    static constexpr int BLACK_AREAS_START_IDX = 10;
    static constexpr int NUM_BLACK_AREAS = 4;
    static constexpr int REALITY_AREAS_START_IDX = 14;
    static constexpr int NUM_REALITY_AREAS = 3;

    GameData();
    ~GameData() override;

    // Relays of every area's events of the same names.
    Event<void(LevelAreaData&)> OnAreaUnlocked;
    Event<void(LevelData&)> OnLevelUnlocked;

    void Awake() override;

    // The catalogue's area assets sorted by asset name, loaded; areas that fail to load are
    // logged by the asset database and left out.
    static std::vector<std::shared_ptr<LevelAreaData>> LoadCatalogueAreas();
    // Wires `areas` (in global order) over this object's progress and replaces the current tree.
    // Awake calls it with LoadCatalogueAreas(); null entries are logged and skipped.
    void BuildTree(std::vector<std::shared_ptr<LevelAreaData>> areas);

    const std::vector<std::shared_ptr<LevelAreaData>>& Areas() const { return m_areas; }
    PlayerProgress* GetPlayerProgress() const { return m_playerProgress.get(); }
    const std::shared_ptr<PlayerProgress>& SharedPlayerProgress() const { return m_playerProgress; }
    TutorialData* GetTutorialData() const { return m_tutorialData.get(); }

    static SECTION SectionFromAreaIdx(int globalAreaIdx);
    static int AreaWithinSectionIdx(int globalAreaIdx);
    int AreaWithinSectionIdx(const LevelAreaData* areaData) const;
    static int SectionStartIdx(SECTION section);
    static int NumAreasInSection(SECTION section);
    static bool IsLastAreaInSection(int areaIdx);

    // Position in Areas(); -1 when absent.
    int AreaIndex(const LevelAreaData* areaData) const;
    LevelAreaData* AreaData(SECTION section, int indexInSection) const;
    // ORIGINAL for null and for a level outside the tree.
    static SECTION SectionFromLevel(const LevelData* level);
    // The next slot of the same area, else the first level of the next area in global order
    // (crossing sections), else null; null for null or a level outside the tree.
    std::shared_ptr<LevelData> NextLevel(const LevelData* level) const;
    // The area at the next global index; null for null and for a section's last area.
    LevelAreaData* NextArea(const LevelAreaData* area) const;
    // The first unlocked area of the section that is its last or is followed by a locked one;
    // null when all are locked.
    LevelAreaData* MostRecentlyUnlockedArea(SECTION section) const;
    // The first level, in area and slot order, whose scene data is `sceneData`; null when none.
    std::shared_ptr<LevelData> LevelDataForScene(const SceneData* sceneData) const;
    std::shared_ptr<LevelData> LevelDataForScene(const std::shared_ptr<SceneData>& sceneData) const
    {
        return LevelDataForScene(sceneData.get());
    }
    // Counts the current medal of every completed level (a completed level below the bronze limit
    // counts as noMedal); levels never completed are not counted.
    void CountPlayerMedals(int& gold, int& silver, int& bronze, int& noMedal) const;

    // Deletes every stored key (the player progress reset) and starts the tutorials again.
    void Reset();

private:
    std::shared_ptr<PlayerProgress> m_playerProgress;
    std::unique_ptr<TutorialData> m_tutorialData;
    std::vector<std::shared_ptr<LevelAreaData>> m_areas;
    std::vector<ScopedConnection> m_areaConnections;
};

} // namespace tw
