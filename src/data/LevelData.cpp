/*
 * Keeps one level's lock, name and medal rules in step with the player's progress and the
 * language. Init stores the level's position, then subscribes to the progress events. A completion
 * or a reset arriving through them makes the lock re-evaluate itself, and listeners hear of the
 * result afterwards. Names and serialisation ids derive purely from the area index and slot.
 */
#include "data/LevelData.h"

#include "data/LevelAreaData.h"
#include "data/LevelLock.h"
#include "data/PlayerProgress.h"
#include "data/SceneData.h"
#include "debug/DebugOptions.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/TextCase.h"
#include "platform/scene/TypeRegistry.h"

#include <cstdio>

namespace tw
{

Event<void()> LevelData::OnLevelNameRefreshed;

LevelData::LevelData() = default;
LevelData::~LevelData() = default;

void LevelData::Describe(TypeDescriptor<LevelData>& d)
{
    d.Field("m_sceneData", &LevelData::m_sceneData);
}

void LevelData::Init(std::unique_ptr<LevelLock> levelLock, LevelAreaData* area, int areaIndex, int levelIdx,
                     std::shared_ptr<PlayerProgress> progress)
{
    m_lock = std::move(levelLock);
    m_area = area;
    m_levelInAreaIdx = levelIdx;
    m_areaIndex = areaIndex;
    m_serialisationId = MakeSerialisationId(areaIndex, levelIdx);
    if (progress)
    {
        m_completedConnection = progress->OnLevelHasBeenCompleted.Subscribe(
            [this](LevelData& level, float timeLeft) { HandleLevelCompleted(level, timeLeft); });
        m_resetConnection = progress->OnProgressReset.Subscribe([this] { Reset(); });
    }
    else
    {
        m_completedConnection.Disconnect();
        m_resetConnection.Disconnect();
    }
    // The name is computed from m_areaIndex and m_levelInAreaIdx, so both must be set by now.
    RefreshLevelName();
    m_languageConnection = DebugOptions::OnLanguageChanged.Subscribe([this] { RefreshLevelName(); });
}

void LevelData::Init(std::shared_ptr<SceneData> sceneData)
{
    // The path is read before the move below, which leaves sceneData null.
    std::string path = sceneData ? sceneData->AssetPath() : std::string();
    m_sceneData = AssetRef<SceneData>(std::move(path), std::move(sceneData));
}

bool LevelData::IsLocked() const
{
    return m_lock != nullptr && m_lock->Locked();
}

bool LevelData::IsBossLevel() const
{
    return m_levelInAreaIdx == LevelAreaData::BOSS_LEVEL_INDEX;
}

bool LevelData::IsGoldBossLevel() const
{
    return m_levelInAreaIdx == LevelAreaData::GOLD_RUN_LEVEL_INDEX;
}

LevelData::Medal LevelData::DetermineMedalFromTimeLeft(float timeLeft) const
{
    static const SceneData s_defaultLimits;
    const SceneData& limits = m_sceneData ? *m_sceneData.Get() : s_defaultLimits;
    // Tested from the highest medal down, so the first limit met wins: with the default limits, 25
    // seconds left misses 30 but meets 20 and gives Silver.
    if (timeLeft >= limits.GoldTimeLimit())
    {
        return Medal::Gold;
    }
    if (timeLeft >= limits.SilverTimeLimit())
    {
        return Medal::Silver;
    }
    if (timeLeft >= limits.BronzeTimeLimit())
    {
        return Medal::Bronze;
    }
    return Medal::NoMedal;
}

void LevelData::RefreshLevelName()
{
    m_name = DetermineLevelName(m_areaIndex, m_levelInAreaIdx);
    OnLevelNameRefreshed.Raise();
}

void LevelData::HandleLevelCompleted(LevelData& /*level*/, float /*timeLeft*/)
{
    if (!m_lock)
    {
        return;
    }
    // Whichever level was completed, this lock may depend on it, so the arguments are ignored.
    // Comparing the state before and after the refresh raises the event only on the change from
    // locked to open, not on later completions.
    const bool wasLocked = m_lock->Locked();
    m_lock->Refresh();
    if (wasLocked && !m_lock->Locked())
    {
        OnLevelUnlocked.Raise(*this);
    }
}

void LevelData::Reset()
{
    if (m_lock)
    {
        m_lock->Refresh();
    }
    OnReset.Raise();
}

std::string LevelData::DetermineLevelName(int areaIdx, int levelInAreaIdx)
{
    const Localization& localization = Localization::Instance();
    // Handled before the numbering below, where slot 5 of area 0 would get 6, the number of the
    // next area's first level.
    if (levelInAreaIdx == LevelAreaData::GOLD_RUN_LEVEL_INDEX)
    {
        return localization.Translate("GOLD_RUN") + " " + std::to_string(areaIdx + 1);
    }
    std::string word = localization.Translate("LEVEL");
    if (levelInAreaIdx == LevelAreaData::BOSS_LEVEL_INDEX)
    {
        word = TextCase::ToUpper(word);
    }
    // Area 2, slot 3 gives 2 * 5 + 3 + 1 = 14.
    return word + " " +
           std::to_string(areaIdx * LevelAreaData::NUM_NON_GOLD_LEVELS_PER_AREA + levelInAreaIdx + 1);
}

std::string LevelData::MakeSerialisationId(int areaIndex, int levelIdx)
{
    char buffer[32];
    // Best times are stored under this id, so a changed format would no longer find existing
    // records.
    std::snprintf(buffer, sizeof buffer, "%02d_%02d", areaIndex, levelIdx);
    return buffer;
}

const char* LevelData::MedalName(Medal medal)
{
    switch (medal)
    {
    case Medal::NoMedal:
        return "NoMedal";
    case Medal::Bronze:
        return "Bronze";
    case Medal::Silver:
        return "Silver";
    case Medal::Gold:
        return "Gold";
    case Medal::NumMedalTypes:
        break;
    }
    return "NumMedalTypes";
}

void LevelData::DetachFromArea(const LevelAreaData* area)
{
    // A level that has since been given to another area keeps its new wiring.
    if (m_area != area)
    {
        return;
    }
    m_area = nullptr;
    m_lock.reset();
    m_completedConnection.Disconnect();
    m_resetConnection.Disconnect();
}

} // namespace tw
