/*
 * Subscribes to the two static level events and turns each into one log line built from the
 * level's data and remaining time.
 */
#include "app/LevelResultLog.h"

#include "data/LevelData.h"
#include "data/SceneData.h"
#include "level/Level.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace tw
{

namespace
{
void Report(Level& level, bool success)
{
    const LevelData* data = level.Data();
    const SceneData* scene = data ? data->GetSceneData() : nullptr;
    // A clock that ran below zero is logged as 0.00, not as a negative time.
    const float timeLeft = std::max(0.0f, level.TimeLeft());
    // A fail, or a level without data, gets NoMedal whatever time is left.
    const LevelData::Medal medal =
        success && data ? data->DetermineMedalFromTimeLeft(timeLeft) : LevelData::Medal::NoMedal;
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.2f", timeLeft);
    Log::Info(Concat("level ", scene ? scene->Scene().Name : std::string("?"), success ? " success" : " fail",
                     " time_left=", seconds, " medal=", LevelData::MedalName(medal)));
}
} // namespace

LevelResultLog::LevelResultLog()
{
    m_success = Level::OnLevelSuccess.Subscribe([](Level& level) { Report(level, true); });
    m_fail = Level::OnLevelFail.Subscribe([](Level& level) { Report(level, false); });
}

} // namespace tw
