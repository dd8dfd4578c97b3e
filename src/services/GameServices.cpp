/*
 * Passes achievement reports and views on to the current provider, which is fetched anew for each
 * call. Both report methods test SignedIn first and drop the report otherwise, with no queue for
 * later.
 */
#include "services/GameServices.h"

#include "platform/core/Log.h"
#include "platform/services/GameServicesPlatform.h"

namespace tw
{

GameServices& GameServices::Instance()
{
    static GameServices s_instance;
    return s_instance;
}

bool GameServices::SignedIn() const
{
    return GameServicesPlatform::Current().IsAuthenticated();
}

void GameServices::SignIn(GameServicesSignIn::Callback onSignInComplete)
{
    GameServicesSignIn::SignIn(std::move(onSignInComplete));
}

void GameServices::ReportAchievementProgress(const std::string& achievementId, std::int64_t current,
                                             std::int64_t target)
{
    // Rejecting targets of zero or less also keeps the division below from dividing by zero.
    if (!SignedIn() || target <= 0)
    {
        return;
    }
    // The division comes first and truncates: 4 of 5 gives 0, 5 of 5 gives 100 and 12 of 5 gives
    // 200.
    const std::int64_t percent = (current / target) * 100;
    GameServicesPlatform::Current().ReportProgress(achievementId, static_cast<double>(percent), nullptr);
}

void GameServices::ReportAchievementUnlocked(const std::string& achievementId)
{
    if (SignedIn())
    {
        GameServicesPlatform::Current().ReportProgress(achievementId, 100.0, nullptr);
    }
}

void GameServices::ResetAchievements()
{
    GameServicesPlatform::Current().ResetAchievements();
    Log::Info("game services: achievements reset");
}

void GameServices::ShowAchievementsUI()
{
    if (SignedIn())
    {
        GameServicesPlatform::Current().ShowAchievementsView();
        return;
    }
    // The lambda captures nothing, so it can run long after this call has returned.
    GameServicesSignIn::SignInWithManualAuthentication(
        [](GameServicesSignIn::Result result)
        {
            if (result == GameServicesSignIn::Result::Success)
            {
                GameServicesPlatform::Current().ShowAchievementsView();
            }
        });
}

} // namespace tw
