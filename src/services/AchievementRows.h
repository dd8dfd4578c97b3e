#pragma once

#include "services/GameServicesController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw
{

class LocalGameServicesPlatform;

// What the game's achievements view shows for the local provider, one row per achievement in the
// game's order: name and description in the current language, the progress bar's fill, and
// whether and when it was unlocked. The popup that draws them opens on the provider's
// OnShowAchievementsView. Main thread only.
class AchievementRows
{
public:
    struct Row
    {
        GameServicesController::ACHIEVEMENT_TYPE type{};
        std::string name;
        std::string description;
        float progress = 0.0f; // 0 to 1, the bar's fill
        bool unlocked = false;
        std::string status; // "Unlocked 2026-12-24" (the date in UTC) or "Locked"
    };

    static std::vector<Row> Build(const LocalGameServicesPlatform& provider);
    // "YYYY-MM-DD" of a time in seconds since 1970 (UTC).
    static std::string FormatDate(std::int64_t unixSeconds);
};

} // namespace tw
