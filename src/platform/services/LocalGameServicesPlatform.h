#pragma once

#include "platform/services/GameServicesPlatform.h"
#include "platform/store/AchievementTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw
{

// The game-services provider of the desktop build: the player's own profile on this machine, with
// achievements kept in the settings store's database (AchievementTable).
//
// Sign-in is always available and answers at once. Automatic sign-in succeeds, except after the
// player signed out in this run (SignInRequired: they must sign in themselves, as with an online
// provider); interactive sign-in always succeeds. Both fail with NotActivated before Activate.
//
// Progress: a report is clamped to [0, 100] and kept only when it is more than what is held, so
// progress never goes down; the first report of 100 stamps the unlock time. A NaN or negative
// report, and a report for a name outside `knownIds`, is refused with one warning. Rows of the
// table with a name outside `knownIds` are ignored with one warning each. An empty `knownIds`
// accepts every name (the in-memory default before the game installs its provider).
//
// The achievements view is the game's own popup: ShowAchievementsView raises OnShowAchievementsView
// for the UI to open it, and Achievements() is what it shows.
class LocalGameServicesPlatform final : public GameServicesPlatform
{
public:
    using Clock = std::function<std::int64_t()>; // seconds since 1970-01-01 UTC

    LocalGameServicesPlatform(std::unique_ptr<AchievementTable> table, std::vector<std::string> knownIds);

    void Activate() override { m_activated = true; }
    bool IsAuthenticated() const override { return m_authenticated; }
    void Authenticate(SignInCallback onComplete) override;
    void AuthenticateInteractive(SignInCallback onComplete) override;
    void SignOut() override;

    void ReportProgress(std::string_view achievementId, double percent, ReportCallback onComplete) override;
    void ShowAchievementsView() override;
    // Every achievement back to progress 0 and locked, in memory and in the table.
    void ResetAchievements() override;

    // Raised by ShowAchievementsView while signed in.
    EventSink<void()> OnShowAchievementsView() { return m_onShowAchievementsView; }

    // Every known achievement in the order of `knownIds` (progress 0 and locked when nothing is
    // held), then, when `knownIds` is empty, whatever was reported, in name order.
    std::vector<AchievementRecord> Achievements() const;
    // The held record, or null.
    const AchievementRecord* Find(std::string_view achievementId) const;

    // Replaces the clock that stamps unlock times (tests).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

private:
    bool Knows(std::string_view achievementId) const;

    std::unique_ptr<AchievementTable> m_table;
    std::vector<std::string> m_knownIds;
    std::map<std::string, AchievementRecord, std::less<>> m_records;
    Event<void()> m_onShowAchievementsView;
    Clock m_clock;
    bool m_activated = false;
    bool m_authenticated = false;
    bool m_signedOutByPlayer = false;
};

} // namespace tw
