#pragma once

#include "data/LevelData.h"
#include "platform/core/Event.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace tw
{

class Level;

// The player's record of results: the best time left of every completed level, stored in the
// current settings store (SettingsStore::Current(), looked up on every access) as an int of
// hundredths of a second under the level's serialisation id. 0 and a missing key both mean "not
// completed". Times read or written in this run are cached; the store stays the authority for
// what counts as a new best.
//
// Main thread only; every store write happens synchronously in the call that causes it.
class PlayerProgress
{
public:
    // Subscribes to Level::OnLevelEnd for as long as this object lives.
    PlayerProgress();
    PlayerProgress(const PlayerProgress&) = delete;
    PlayerProgress& operator=(const PlayerProgress&) = delete;

    // Raised after every successful play, also when the time was not a new best.
    Event<void(LevelData& level, float timeLeft)> OnLevelHasBeenCompleted;
    // Raised after every stored key was deleted.
    Event<void()> OnProgressReset;

    // Best time left in seconds for the id, from the cache or else the store (0 when absent).
    float Load(std::string_view id);
    float RecordTimeForLevel(const LevelData& levelData) { return Load(levelData.SerialisationId()); }
    bool LevelHasBeenCompleted(const LevelData& levelData)
    {
        return Load(levelData.SerialisationId()) > 0.0f;
    }
    // Sets `medal` from the best time (NoMedal when never completed); returns whether completed.
    bool CurrentMedalForLevel(const LevelData& levelData, LevelData::Medal& medal);

    // True for an empty range (levelEndIdx < rangeStartIdx); otherwise whether every level from
    // rangeStartIdx to levelEndIdx inclusive is completed with at least minMedal. A null level or
    // an index outside the list fails the range (the latter is logged as an error).
    bool LevelRangeCompletedAndMeetsMedalRequirement(std::span<LevelData* const> levels, int rangeStartIdx,
                                                     int levelEndIdx, LevelData::Medal minMedal);
    bool LevelRangeHasBeenCompleted(std::span<LevelData* const> levels, int levelStartIdx, int levelEndIdx)
    {
        return LevelRangeCompletedAndMeetsMedalRequirement(levels, levelStartIdx, levelEndIdx,
                                                           LevelData::Medal::NoMedal);
    }

    // Seconds to hundredths, truncated toward zero (NaN reads as 0, out-of-range values clamp).
    static int ConvertTimeToSerialisedTime(float time);
    static float ConvertSerialisedTimeToTime(int serialisedTime);

    // Stores the time under `id` and saves the store at once, only when its hundredths are strictly
    // more than the stored value (the cache is not consulted).
    void SaveIfBest(std::string_view id, float time);

    // What the end of a level does: nothing when timeLeft is not above 0 (a declined continue);
    // otherwise SaveIfBest under the level's id (the empty id for a null level) and, for a level,
    // OnLevelHasBeenCompleted.
    void HandleOnLevelEnd(LevelData* levelData, float timeLeft);
    // Level::OnLevelEnd: the level's data and time left as above.
    void HandleOnLevelEnd(Level& level);

    // Deletes every key of the store (not only level times), clears the cache, saves the store at
    // once and raises OnProgressReset.
    void Reset();

private:
    std::map<std::string, float, std::less<>> m_levelTimeCache;
    ScopedConnection m_levelEndConnection;
};

} // namespace tw
