// The desktop game-services provider: the player's own profile, always there to sign in to, with
// achievement progress that only rises and persists beside the settings.
#include "platform/services/LocalGameServicesPlatform.h"
#include "platform/store/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace tw
{
namespace
{
using Status = GameServicesPlatform::SignInStatus;

// The names known to the provider, in the order Achievements must list them.
const std::vector<std::string> IDS = {"SPEEDSTER", "AREA_ONE", "FIRST_GOLD"};

struct Answers
{
    std::optional<Status> automatic;
    std::optional<Status> interactive;
};

// The callbacks write into the local answers by reference, so they must run before this returns;
// the tests rely on the provider answering within the call. An answer that never came stays an
// empty optional and equals no Status.
Answers SignInBoth(GameServicesPlatform& platform)
{
    Answers answers;
    platform.Authenticate([&](Status status) { answers.automatic = status; });
    platform.AuthenticateInteractive([&](Status status) { answers.interactive = status; });
    return answers;
}

TEST(LocalGameServicesPlatformTest, SignInPaths)
{
    LocalGameServicesPlatform platform(nullptr, IDS);
    int signedOut = 0;
    auto connection = platform.OnSignedOut().Subscribe([&] { ++signedOut; });

    const Answers early = SignInBoth(platform);
    EXPECT_EQ(early.automatic, Status::NotActivated)
        << "a client that is not the social provider yet refuses";
    EXPECT_EQ(early.interactive, Status::NotActivated);
    EXPECT_FALSE(platform.IsAuthenticated());
    platform.SignOut();
    EXPECT_EQ(signedOut, 0) << "signing out while signed out announces nothing";

    platform.Activate();
    std::optional<Status> automatic;
    platform.Authenticate([&](Status status) { automatic = status; });
    EXPECT_EQ(automatic, Status::Success) << "answered in the call";
    EXPECT_TRUE(platform.IsAuthenticated());

    // Signing out does two things: it announces the change once, and it blocks automatic sign-in
    // until the player signs in interactively. The Authenticate call below must therefore be
    // refused even though the provider is still activated.
    platform.SignOut();
    EXPECT_EQ(signedOut, 1);
    EXPECT_FALSE(platform.IsAuthenticated());
    platform.Authenticate([&](Status status) { automatic = status; });
    EXPECT_EQ(automatic, Status::SignInRequired) << "after signing out only the player can sign in again";
    EXPECT_FALSE(platform.IsAuthenticated());

    std::optional<Status> interactive;
    platform.AuthenticateInteractive([&](Status status) { interactive = status; });
    EXPECT_EQ(interactive, Status::Success);
    platform.SignOut();
    platform.AuthenticateInteractive(nullptr);
    platform.Authenticate([&](Status status) { automatic = status; });
    EXPECT_EQ(automatic, Status::Success) << "an interactive sign-in makes automatic sign-in possible again";
}

// Gives each test its own temporary store file and a clock it can move. Make can be called again
// on the same file, which is how the tests see what a later run would read.
class LocalProgressTest : public ::testing::Test
{
protected:
    // Activation has to come before Authenticate, which otherwise answers NotActivated and leaves
    // the player signed out, so that reports would be refused. The clock reads m_now through this
    // on each call, so changing m_now moves the time for a provider that already exists.
    std::unique_ptr<LocalGameServicesPlatform> Make()
    {
        auto platform = std::make_unique<LocalGameServicesPlatform>(AchievementTable::Open(m_path), IDS);
        platform->SetClock([this] { return m_now; });
        platform->Activate();
        platform->Authenticate(nullptr);
        return platform;
    }

    // The provider's answer to one report.
    static std::optional<bool> Report(GameServicesPlatform& platform, std::string_view id, double percent)
    {
        std::optional<bool> accepted;
        platform.ReportProgress(id, percent, [&](bool ok) { accepted = ok; });
        return accepted;
    }

    test::TempDir m_temp;
    // Depends on m_temp, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path m_path = m_temp.Path() / SettingsStore::FILE_NAME;
    std::int64_t m_now = 1766620800;
};

TEST_F(LocalProgressTest, ProgressOnlyRisesIsClampedAndStampsTheUnlockOnce)
{
    auto platform = Make();
    EXPECT_EQ(Report(*platform, "AREA_ONE", 40.0), true);
    EXPECT_EQ(Report(*platform, "AREA_ONE", 0.0), true) << "a lower report is taken and changes nothing";
    EXPECT_EQ(platform->Find("AREA_ONE")->percent, 40.0);
    EXPECT_EQ(platform->Find("AREA_ONE")->unlockedAt, 0);

    EXPECT_EQ(Report(*platform, "FIRST_GOLD", 1200.0), true);
    EXPECT_EQ(platform->Find("FIRST_GOLD")->percent, 100.0) << "more than 100 reads as 100";
    EXPECT_EQ(platform->Find("FIRST_GOLD")->unlockedAt, m_now);
    // Moves the clock before reporting 100 again, so a second stamp would show as m_now instead of
    // m_now - 3600.
    m_now += 3600;
    Report(*platform, "FIRST_GOLD", 100.0);
    EXPECT_EQ(platform->Find("FIRST_GOLD")->unlockedAt, m_now - 3600) << "the unlock keeps its first date";

    const auto listed = platform->Achievements();
    ASSERT_EQ(listed.size(), IDS.size()) << "every known achievement is listed, in order";
    EXPECT_EQ(listed[0].id, "SPEEDSTER");
    EXPECT_EQ(listed[0].percent, 0.0);
    EXPECT_EQ(listed[2].percent, 100.0);

    // The first provider is destroyed before the file is opened again, so the values below come
    // from what it stored and not from a live object.
    platform.reset();
    const auto reopened = Make();
    EXPECT_EQ(reopened->Find("AREA_ONE")->percent, 40.0) << "progress persists in the store's file";
    EXPECT_EQ(reopened->Find("FIRST_GOLD")->unlockedAt, m_now - 3600);
}

TEST_F(LocalProgressTest, RefusedReportsKeepNothing)
{
    auto platform = Make();
    test::LogCapture log;
    // The four refusals cover an unknown name, an empty name, a percentage that is not a number
    // and a negative one. NaN needs care because every ordered comparison with it is false, so a
    // plain check such as percent < 0 lets it through.
    EXPECT_EQ(Report(*platform, "NOT_AN_ACHIEVEMENT", 100.0), false);
    EXPECT_EQ(Report(*platform, "", 100.0), false);
    EXPECT_EQ(Report(*platform, "SPEEDSTER", std::nan("")), false);
    EXPECT_EQ(Report(*platform, "SPEEDSTER", -5.0), false);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4) << "one warning per refused report";
    platform->SignOut();
    EXPECT_EQ(Report(*platform, "SPEEDSTER", 100.0), false) << "signed out, nothing is taken";
    // Find gives null until a report has been accepted, even for a known name; Achievements, by
    // contrast, lists such a name at 0 percent.
    EXPECT_EQ(platform->Find("SPEEDSTER"), nullptr);
    EXPECT_EQ(platform->Find("NOT_AN_ACHIEVEMENT"), nullptr);
}

TEST_F(LocalProgressTest, StoredRowsOfUnknownNamesAreIgnoredWithALine)
{
    {
        // An empty name list makes the provider accept any name, which is how a row for RETIRED
        // gets into the file. The block ends before Make opens the same file with IDS, so the rows
        // are read back from the store.
        auto everyName = std::make_unique<LocalGameServicesPlatform>(AchievementTable::Open(m_path),
                                                                     std::vector<std::string>{});
        everyName->Activate();
        everyName->Authenticate(nullptr);
        Report(*everyName, "RETIRED", 100.0);
        Report(*everyName, "SPEEDSTER", 100.0);
    }
    test::LogCapture log;
    auto platform = Make();
    EXPECT_EQ(platform->Find("RETIRED"), nullptr);
    ASSERT_NE(platform->Find("SPEEDSTER"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RETIRED"));
}

TEST_F(LocalProgressTest, TheViewOpensOnlyForASignedInPlayer)
{
    auto platform = Make();
    int shown = 0;
    auto connection = platform->OnShowAchievementsView().Subscribe([&] { ++shown; });
    platform->ShowAchievementsView();
    EXPECT_EQ(shown, 1);
    platform->SignOut();
    platform->ShowAchievementsView();
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace tw
