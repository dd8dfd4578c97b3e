/*
 * Joins the records read from the store file to the game's own id list, which decides both what is
 * printed and in which order; a record outside that list only causes a warning.
 */
#include "app/AchievementListing.h"

#include "platform/core/Log.h"
#include "platform/store/AchievementTable.h"
#include "services/GameServicesController.h"

#include <algorithm>

namespace tw
{

int PrintAchievements(const std::filesystem::path& storePath, std::FILE* out)
{
    const std::vector<AchievementRecord> records =
        storePath.empty() ? std::vector<AchievementRecord>{} : AchievementTable::ReadFile(storePath);
    const std::vector<std::string> ids = GameServicesController::AchievementIds();
    for (const AchievementRecord& record : records)
    {
        if (std::find(ids.begin(), ids.end(), record.id) == ids.end())
        {
            Log::Warning(
                Concat("achievements: ignoring stored progress of unknown achievement \"", record.id, "\""));
        }
    }
    for (const std::string& id : ids)
    {
        auto it = std::find_if(records.begin(), records.end(),
                               [&id](const AchievementRecord& r) { return r.id == id; });
        // %g drops trailing zeros, so 50.0 is printed as 50 and 12.5 stays 12.5.
        std::fprintf(out, "achievement %s %g\n", id.c_str(), it != records.end() ? it->percent : 0.0);
    }
    std::fflush(out);
    return 0;
}

} // namespace tw
