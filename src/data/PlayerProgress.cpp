/*
 * Turns the end of a level into a stored best time and answers completion and medal queries from
 * those times. A successful play is saved first and announced second, because the locks that
 * listen query the times again through Load. Reset likewise empties the store and the cache before
 * it raises its event.
 */
#include "data/PlayerProgress.h"

#include "level/Level.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

#include <cmath>
#include <limits>

namespace tw
{

PlayerProgress::PlayerProgress()
{
    m_levelEndConnection = Level::OnLevelEnd.Subscribe([this](Level& level) { HandleOnLevelEnd(level); });
}

void PlayerProgress::HandleOnLevelEnd(Level& level)
{
    HandleOnLevelEnd(level.Data(), level.TimeLeft());
}

float PlayerProgress::Load(std::string_view id)
{
    if (auto it = m_levelTimeCache.find(id); it != m_levelTimeCache.end())
    {
        return it->second;
    }
    const float time = ConvertSerialisedTimeToTime(SettingsStore::Current().GetInt(id, 0));
    // A missing key is cached as 0 too, so later reads skip the store until SaveIfBest or Reset
    // changes the entry.
    m_levelTimeCache.emplace(std::string(id), time);
    return time;
}

bool PlayerProgress::CurrentMedalForLevel(const LevelData& levelData, LevelData::Medal& medal)
{
    const float time = RecordTimeForLevel(levelData);
    medal = levelData.DetermineMedalFromTimeLeft(time);
    if (time <= 0.0f)
    {
        // A stored time of 0 (or a damaged negative one) is no completion, whatever the limits say.
        medal = LevelData::Medal::NoMedal;
        return false;
    }
    return true;
}

bool PlayerProgress::LevelRangeCompletedAndMeetsMedalRequirement(std::span<LevelData* const> levels,
                                                                 int rangeStartIdx, int levelEndIdx,
                                                                 LevelData::Medal minMedal)
{
    // Checked before the bounds, so a range of 0 to -1 passes even for an empty list.
    if (levelEndIdx < rangeStartIdx)
    {
        return true;
    }
    if (rangeStartIdx < 0 || levelEndIdx >= static_cast<int>(levels.size()))
    {
        Log::Error(Concat("PlayerProgress: level range ", rangeStartIdx, " to ", levelEndIdx,
                          " is outside a list of ", levels.size(), " levels"));
        return false;
    }
    for (int i = rangeStartIdx; i <= levelEndIdx; ++i)
    {
        const LevelData* level = levels[static_cast<size_t>(i)];
        LevelData::Medal medal = LevelData::Medal::NoMedal;
        // The call fills medal before the comparison reads it. With a minMedal of NoMedal,
        // completion alone is enough.
        if (level == nullptr || !CurrentMedalForLevel(*level, medal) || medal < minMedal)
        {
            return false;
        }
    }
    return true;
}

int PlayerProgress::ConvertTimeToSerialisedTime(float time)
{
    const float hundredths = time * 100.0f;
    if (std::isnan(hundredths))
    {
        return 0;
    }
    // Casting a float outside int's range is undefined; clamp first. 2^31 is exactly a float.
    constexpr float LIMIT = 2147483648.0f;
    if (hundredths >= LIMIT)
    {
        return std::numeric_limits<int>::max();
    }
    if (hundredths <= -LIMIT)
    {
        return std::numeric_limits<int>::min();
    }
    // Truncation drops the remainder: 12.349 seconds become 1234 and read back as 12.34.
    return static_cast<int>(hundredths);
}

float PlayerProgress::ConvertSerialisedTimeToTime(int serialisedTime)
{
    return static_cast<float>(serialisedTime) / 100.0f;
}

void PlayerProgress::SaveIfBest(std::string_view id, float time)
{
    SettingsStore& store = SettingsStore::Current();
    const int stored = store.GetInt(id, 0);
    const int serialised = ConvertTimeToSerialisedTime(time);
    // Compared in hundredths: with 1234 stored, a time of 12.349 also gives 1234 and is not a new
    // best.
    if (serialised <= stored)
    {
        return;
    }
    store.SetInt(id, serialised);
    // Caches the value converted back from the integer, so this run sees the same time as a later
    // one that loads it from the store.
    const float newTime = ConvertSerialisedTimeToTime(serialised);
    if (auto it = m_levelTimeCache.find(id); it != m_levelTimeCache.end())
    {
        it->second = newTime;
    }
    else
    {
        m_levelTimeCache.emplace(std::string(id), newTime);
    }
    store.Save();
}

void PlayerProgress::HandleOnLevelEnd(LevelData* levelData, float timeLeft)
{
    // Written as a negation so that NaN, which fails every comparison, is rejected as well.
    if (!(timeLeft > 0.0f))
    {
        return;
    }
    SaveIfBest(levelData != nullptr ? std::string_view(levelData->SerialisationId()) : std::string_view(),
               timeLeft);
    if (levelData != nullptr)
    {
        OnLevelHasBeenCompleted.Raise(*levelData, timeLeft);
    }
}

void PlayerProgress::Reset()
{
    SettingsStore& store = SettingsStore::Current();
    store.DeleteAll();
    // Must precede the event, or the locks refreshed by it would still read the old times.
    m_levelTimeCache.clear();
    store.Save();
    OnProgressReset.Raise();
}

} // namespace tw
