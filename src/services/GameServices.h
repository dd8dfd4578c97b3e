#pragma once

#include "services/GameServicesSignIn.h"

#include <cstdint>
#include <string>

namespace tw
{

// Reporting to and showing through the game-services provider, only while the player is signed in.
// One instance, made on first access. Main thread only.
class GameServices
{
public:
    static GameServices& Instance();

    bool SignedIn() const;
    void SignIn(GameServicesSignIn::Callback onSignInComplete);

    // Reports (current / target, in whole numbers) x 100 per cent: 0 until the target is reached, a
    // whole multiple of 100 from then on. Signed out: nothing. The provider's answer is ignored.
    void ReportAchievementProgress(const std::string& achievementId, std::int64_t current,
                                   std::int64_t target);
    // Reports 100 per cent while signed in.
    void ReportAchievementUnlocked(const std::string& achievementId);
    // The provider's achievements view; while signed out an interactive sign-in runs first and the
    // view opens only when it succeeds.
    void ShowAchievementsUI();
    // Asks the provider to forget every achievement's progress (the local provider does; an online
    // one may keep them). Works signed in or out.
    void ResetAchievements();
    void HandleAchievementsReset(bool) {}

private:
    GameServices() = default;
};

} // namespace tw
