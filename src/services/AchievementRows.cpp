/*
 * Turns the local provider's achievement records into rows of display text. Build walks the
 * achievement types in order, translates their texts, looks up each record and derives progress
 * and status from it, using FormatDate for the unlock day.
 */
#include "services/AchievementRows.h"

#include "platform/i18n/Localization.h"
#include "platform/services/LocalGameServicesPlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace tw
{

std::string AchievementRows::FormatDate(std::int64_t unixSeconds)
{
    // Floor rounds towards the earlier day, also for times before 1970: 86399 gives 1970-01-01,
    // 86400 gives 1970-01-02 and -1 gives 1969-12-31.
    const std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(std::chrono::seconds(unixSeconds))};
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::vector<AchievementRows::Row> AchievementRows::Build(const LocalGameServicesPlatform& provider)
{
    const Localization& localization = Localization::Instance();
    std::vector<Row> rows;
    rows.reserve(GameServicesController::NUM_ACHIEVEMENTS);
    for (int i = 0; i < GameServicesController::NUM_ACHIEVEMENTS; ++i)
    {
        const auto type = static_cast<GameServicesController::ACHIEVEMENT_TYPE>(i);
        Row row;
        row.type = type;
        row.name = localization.Translate(GameServicesController::NameTerm(type));
        row.description = localization.Translate(GameServicesController::DescriptionTerm(type));
        const AchievementRecord* record = provider.Find(GameServicesController::AchievementId(type));
        // A record at 45 percent gives 0.45; a missing record counts as no progress.
        row.progress =
            record != nullptr ? static_cast<float>(std::clamp(record->percent / 100.0, 0.0, 1.0)) : 0.0f;
        row.unlocked = record != nullptr && record->percent >= 100.0;
        if (row.unlocked)
        {
            row.status = localization.Translate("ACHIEVEMENT_UNLOCKED_ON");
            // Without an unlock time the placeholder is replaced by nothing, so it does not show.
            const std::string date = record->unlockedAt > 0 ? FormatDate(record->unlockedAt) : std::string();
            const size_t at = row.status.find("{DATE}");
            if (at != std::string::npos)
            {
                // 6 is the length of "{DATE}"; a translation without the placeholder stays as it
                // is.
                row.status.replace(at, 6, date);
            }
        }
        else
        {
            row.status = localization.Translate("ACHIEVEMENT_LOCKED");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tw
