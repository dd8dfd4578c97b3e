#pragma once

#include "platform/core/Event.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>

namespace tw
{

template <typename T> class TypeDescriptor;
class LevelAreaData;
class LevelLock;
class PlayerProgress;
class SceneData;

// One level of the content tree: its scene data (authored) and what the tree gives it at start-up
// (its lock, area, slot, global area index, serialisation id and display name). A level played by
// itself, outside the tree, only has scene data (Init(sceneData)): it has no lock, no area, the
// area index -1 and an empty serialisation id.
//
// The runtime fields live in the shared loaded asset and are rebuilt by every Init; none is saved.
class LevelData : public DataAsset
{
public:
    // Ordered: a requirement of at least Bronze accepts Bronze, Silver and Gold.
    enum class Medal
    {
        NoMedal,
        Bronze,
        Silver,
        Gold,
        NumMedalTypes
    };

    LevelData();
    ~LevelData() override;

    // Raised with this level when its lock opens.
    Event<void(LevelData&)> OnLevelUnlocked;
    // Raised after a progress reset, once this level's lock was refreshed.
    Event<void()> OnReset;
    // Raised after any level's display name was recomputed.
    static Event<void()> OnLevelNameRefreshed;

    // Wires the level into the tree: stores the lock, area, slot and index, sets the serialisation
    // id, subscribes to the progress's completion and reset events, computes the name and follows
    // language changes. `area` must outlive the level's use of it (the area detaches its levels
    // when it goes). Calling Init again replaces everything the previous Init set up.
    void Init(std::unique_ptr<LevelLock> levelLock, LevelAreaData* area, int areaIndex, int levelIdx,
              std::shared_ptr<PlayerProgress> progress);
    // Makes a stand-alone level of this scene data; nothing else is set.
    void Init(std::shared_ptr<SceneData> sceneData);

    const std::string& Name() const { return m_name; }
    SceneData* GetSceneData() const { return m_sceneData.Get(); }
    const std::shared_ptr<SceneData>& SharedSceneData() const { return m_sceneData.Shared(); }
    const std::string& SerialisationId() const { return m_serialisationId; }
    // The owning area; null for a stand-alone level.
    LevelAreaData* Area() const { return m_area; }
    int LevelInAreaIndex() const { return m_levelInAreaIdx; }
    // Global area index 0 to 16; -1 outside the tree.
    int AreaIndex() const { return m_areaIndex; }
    // The lock; null outside the tree.
    const LevelLock* Lock() const { return m_lock.get(); }

    // The lock's state; a level without a lock is open.
    bool IsLocked() const;
    bool IsBossLevel() const;
    bool IsGoldBossLevel() const;

    // The best medal the time left earns against this level's limits (the scene data's, or the
    // defaults 30/20/10 when it has none).
    Medal DetermineMedalFromTimeLeft(float timeLeft) const;
    void RefreshLevelName();
    // Refreshes the lock after a completed play and raises OnLevelUnlocked when it opened.
    void HandleLevelCompleted(LevelData& level, float timeLeft);
    // Refreshes the lock, then raises OnReset.
    void Reset();

    // "<LEVEL> <n>" numbered five per area without gaps (the boss level's word in upper case), or
    // "<GOLD_RUN> <area + 1>" for slot 5; the words are translated.
    static std::string DetermineLevelName(int areaIdx, int levelInAreaIdx);
    // Two-digit global area index, "_", two-digit slot: "03_04".
    static std::string MakeSerialisationId(int areaIndex, int levelIdx);
    static const char* MedalName(Medal medal);

    // Called by the owning area when it goes away: drops the lock and the area pointer, so nothing
    // here points at the area or its other levels any more.
    void DetachFromArea(const LevelAreaData* area);

    static void Describe(TypeDescriptor<LevelData>& d);

private:
    AssetRef<SceneData> m_sceneData;
    std::unique_ptr<LevelLock> m_lock;
    LevelAreaData* m_area = nullptr;
    std::string m_serialisationId;
    std::string m_name;
    int m_levelInAreaIdx = 0;
    int m_areaIndex = -1;

    ScopedConnection m_completedConnection;
    ScopedConnection m_resetConnection;
    ScopedConnection m_languageConnection;
};

} // namespace tw
