// The game's achievement rules over a provider that records what it is told: what each of the
// eighteen counts, when they are submitted, and how sign-in outcomes reach the game.
#include "data/DataTestSupport.h"
#include "platform/services/GameServicesPlatform.h"
#include "platform/services/LocalGameServicesPlatform.h"
#include "services/AchievementRows.h"
#include "services/GameServices.h"
#include "services/GameServicesController.h"
#include "services/GameServicesSignIn.h"
#include "support/LogCapture.h"

#include <map>

namespace tw
{
namespace
{
using Type = GameServicesController::ACHIEVEMENT_TYPE;
using Status = GameServicesPlatform::SignInStatus;

// A provider that answers as told and keeps every report it accepts.
class RecordingProvider final : public GameServicesPlatform
{
public:
    void Activate() override { ++activations; }
    bool IsAuthenticated() const override { return authenticated; }
    // Answers inside the call itself, so the outcome is known when Initialise returns and no test
    // has to step the world for it.
    void Authenticate(SignInCallback onComplete) override { Answer(automaticAnswer, onComplete); }
    void AuthenticateInteractive(SignInCallback onComplete) override
    {
        Answer(interactiveAnswer, onComplete);
    }
    void SignOut() override
    {
        // The flag drops before the event is raised, so a listener that asks already sees the
        // player signed out.
        authenticated = false;
        m_onSignedOut.Raise();
    }
    void ReportProgress(std::string_view id, double percent, ReportCallback onComplete) override
    {
        // Overwrites, even with a lower value, so a test sees exactly what the last completion
        // sent.
        last[std::string(id)] = percent;
        ++reports;
        if (onComplete)
        {
            onComplete(true);
        }
    }
    void ShowAchievementsView() override { ++views; }

    Status automaticAnswer = Status::Success;
    Status interactiveAnswer = Status::Success;
    // Tests also set this directly, to be signed in without any callback or event telling the
    // game.
    bool authenticated = false;
    int activations = 0;
    int reports = 0;
    int views = 0;
    std::map<std::string, double> last;

private:
    void Answer(Status status, const SignInCallback& onComplete)
    {
        // Set before the callback runs, so the game's handler finds the provider signed in. A
        // failed answer does not sign out a player who already was.
        authenticated = authenticated || status == Status::Success;
        if (onComplete)
        {
            onComplete(status);
        }
    }
};

class GameServicesControllerTest : public test::DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The sign-in state is static. It is cleared before and after each test so that no test
        // starts with another's outcome.
        GameServicesSignIn::ResetForNewRun();
        auto provider = std::make_unique<RecordingProvider>();
        // Taken before ownership moves to the platform, and usable only while this provider stays
        // installed.
        m_provider = provider.get();
        GameServicesPlatform::Install(std::move(provider));
    }
    void TearDown() override
    {
        GameServicesPlatform::Install(nullptr);
        GameServicesSignIn::ResetForNewRun();
        DataTest::TearDown();
    }

    // Initialise signs in at once, so a test that wants another outcome sets automaticAnswer
    // before calling this.
    GameServicesController& Start()
    {
        // Comes first because the GameController object looked up on the next line is dereferenced
        // unchecked.
        MakeGameData();
        m_controller = world.Find("GameController")->AddComponent<GameServicesController>();
        m_controller->Initialise();
        return *m_controller;
    }
    double Reported(Type type) const
    {
        auto it = m_provider->last.find(GameServicesController::AchievementId(type));
        // -1 means never submitted, which the cases must tell apart from 0, submitted without
        // progress.
        return it != m_provider->last.end() ? it->second : -1.0;
    }
    float TimeLimit(int area, int slot) { return LevelAt(area, slot).GetSceneData()->TimeLimit(); }

    RecordingProvider* m_provider = nullptr;
    GameServicesController* m_controller = nullptr;
};

// Declared early because ProgressCase takes the fixture by reference, while the fixture itself is
// parameterised by ProgressCase.
class AchievementCountingTest;

// A play history and what the last completion reports.
struct ProgressCase
{
    const char* rule;
    std::function<void(AchievementCountingTest&)> play;
    // Lists only the achievements the rule is about; others may be reported as well. A percent of
    // -1 expects no submission at all.
    std::vector<std::pair<Type, double>> expected;
};

// GoogleTest finds this overload by argument lookup and prints the rule in failures instead of the
// bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.rule;
}

class AchievementCountingTest : public GameServicesControllerTest,
                                public ::testing::WithParamInterface<ProgressCase>
{
public:
    using DataTest::CompleteArea;
    // The lambdas in the table are not members of the fixture, so they reach its protected helpers
    // through these public functions.
    RecordingProvider& Provider() { return *m_provider; }
    void Finish(int area, int slot, float timeLeft) { Complete(area, slot, timeLeft); }
    float Limit(int area, int slot) { return TimeLimit(area, slot); }
    float Gold(int area, int slot) { return GoldTime(area, slot); }
    float Silver(int area, int slot) { return SilverTime(area, slot); }
    // `count` gold medals on distinct levels, area by area.
    void Golds(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Six levels make an area, so i = 7 is area 1, slot 1. Two seconds above the gold
            // limit earns the medal but stays out of the window of under one second that counts as
            // golden time.
            Finish(i / 6, i % 6, Gold(i / 6, i % 6) + 2.0f);
        }
    }
};

using T = AchievementCountingTest;
// Finish takes the time left, so a play time of 4.9 s is written as the limit minus 4.9. Golden
// time needs more than 0 and less than 1 second above the gold limit: 0.5 counts, 0 and 1.0 do
// not. Gold achievements report 100 for each full set: with twelve golds, 12 / 5 gives two sets
// and 200, 12 / 10 gives 100, and 12 / 20 gives 0.
const ProgressCase PROGRESS_CASES[] = {
    {"4.9 s of play is a speedster",
     [](T& t) { t.Finish(0, 1, t.Limit(0, 1) - 4.9f); },
     {{Type::SPEEDSTER, 100}}},
    {"5.0 s of play is not (strictly under)",
     [](T& t) { t.Finish(0, 1, t.Limit(0, 1) - 5.0f); },
     {{Type::SPEEDSTER, 0}}},
    {"0.5 s left is just in time",
     [](T& t) { t.Finish(0, 2, 0.5f); },
     {{Type::JUST_IN_TIME, 100}, {Type::SPEEDSTER, 0}}},
    {"1.0 s left is not", [](T& t) { t.Finish(0, 2, 1.0f); }, {{Type::JUST_IN_TIME, 0}}},
    {"half a second over the gold limit is golden time",
     [](T& t) { t.Finish(0, 0, t.Gold(0, 0) + 0.5f); },
     {{Type::GOLDEN_TIME, 100}}},
    {"exactly the gold limit is not", [](T& t) { t.Finish(0, 0, t.Gold(0, 0)); }, {{Type::GOLDEN_TIME, 0}}},
    {"a whole second over is not",
     [](T& t) { t.Finish(0, 0, t.Gold(0, 0) + 1.0f); },
     {{Type::GOLDEN_TIME, 0}}},
    {"four of an area's first five levels is no area",
     [](T& t)
     {
         for (int slot = 0; slot < 4; ++slot)
         {
             t.Finish(1, slot, t.Silver(1, slot));
         }
     },
     {{Type::AREA_TWO, 0}, {Type::AREA_ONE, 0}}},
    {"all five completes the area",
     [](T& t) { t.CompleteArea(2); },
     {{Type::AREA_THREE, 100}, {Type::AREA_TWO, 0}}},
    {"the sixth level does not stand in for the fifth",
     [](T& t)
     {
         // Five levels are finished, as many as an area needs, but slot 4 is missing. Counting
         // finished levels instead of checking the first five slots would wrongly give 100.
         for (int slot : {0, 1, 2, 3, 5})
         {
             t.Finish(0, slot, t.Silver(0, slot));
         }
     },
     {{Type::AREA_ONE, 0}}},
    {"the first gold",
     [](T& t) { t.Golds(1); },
     {{Type::FIRST_GOLD, 100}, {Type::FIVE_GOLD, 0}, {Type::TEN_GOLDS, 0}}},
    {"five golds",
     [](T& t) { t.Golds(5); },
     {{Type::FIRST_GOLD, 500}, {Type::FIVE_GOLD, 100}, {Type::TEN_GOLDS, 0}}},
    {"twelve golds report whole multiples, no partial progress",
     [](T& t) { t.Golds(12); },
     {{Type::FIRST_GOLD, 1200},
      {Type::FIVE_GOLD, 200},
      {Type::TEN_GOLDS, 100},
      {Type::TWENTY_GOLDS, 0},
      {Type::FIFTY_GOLDS, 0},
      {Type::AREA_ONE, 100},
      {Type::AREA_TWO, 100},
      {Type::AREA_THREE, 0}}},
    {"a silver after earlier golds submits no gold achievement",
     [](T& t)
     {
         t.Golds(3);
         // Forgets what the three golds reported, so a FIRST_GOLD entry afterwards could come only
         // from the silver run. The expected SPEEDSTER of 0 proves that this run did report.
         t.Provider().last.clear();
         t.Finish(5, 0, t.Silver(5, 0));
     },
     {{Type::FIRST_GOLD, -1}, {Type::SPEEDSTER, 0}}},
};

TEST_P(AchievementCountingTest, LastCompletionReports)
{
    const ProgressCase& c = GetParam();
    Start();
    // Drops anything sent during start-up, so that what is read below comes from the play history.
    m_provider->last.clear();
    c.play(*this);
    for (const auto& [type, percent] : c.expected)
    {
        EXPECT_EQ(Reported(type), percent) << c.rule << ": " << GameServicesController::AchievementId(type)
                                           << (percent < 0 ? " (not submitted)" : "");
    }
}

// Named by index, since test names cannot hold the spaces and punctuation of the rules. Inserting
// a case in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(ProgressStates, AchievementCountingTest, ::testing::ValuesIn(PROGRESS_CASES),
                         [](const ::testing::TestParamInfo<ProgressCase>& param)
                         { return "Case" + std::to_string(param.index); });

// A completion sends 13 reports, or 13 + 5 = 18 when the level's best is gold, so the running
// total goes 13, 26, 44, 62.
TEST_F(GameServicesControllerTest, EveryCompletionResubmitsAndGoldAddsTheGoldFive)
{
    Start();
    m_provider->reports = 0;
    Complete(0, 0, SilverTime(0, 0));
    EXPECT_EQ(m_provider->reports, 13) << "a completion without gold submits the thirteen level achievements";
    Complete(0, 0, SilverTime(0, 0));
    EXPECT_EQ(m_provider->reports, 26) << "replaying submits them all again";
    Complete(0, 1, GoldTime(0, 1));
    EXPECT_EQ(m_provider->reports, 26 + 18) << "a gold best adds the five gold achievements";
    // Half a second left is a poor run, but the level's stored best is still gold, and it is the
    // best that decides whether the gold five are sent.
    Complete(0, 1, 0.5f);
    EXPECT_EQ(m_provider->reports, 44 + 18) << "a slow replay of a gold level still submits the gold ones";
    // A negative time left stands for the declined continue; the total has to stay at 62.
    Complete(0, 2, -1.0f);
    EXPECT_EQ(m_provider->reports, 62) << "a declined continue is no completion";
}

TEST_F(GameServicesControllerTest, ReportsWhileSignedOutAreDroppedAndCatchUpLater)
{
    // Must be set before Start, which signs in with this answer and so leaves the provider signed
    // out.
    m_provider->automaticAnswer = Status::NetworkError;
    Start();
    Complete(0, 0, GoldTime(0, 0));
    EXPECT_EQ(m_provider->reports, 0);
    // Signs in behind the game's back: no callback runs, so nothing is sent again until the next
    // completion.
    m_provider->authenticated = true;
    Complete(0, 1, SilverTime(0, 1));
    EXPECT_EQ(m_provider->reports, 13) << "the next completion re-submits the level achievements";
    EXPECT_EQ(Reported(Type::FIRST_GOLD), -1) << "the gold ones wait for a level whose best is gold";
    // A silver run on the level won with gold while signed out. The counts come from the saved
    // results and not from earlier reports, so the dropped gold is still there to be sent: 13 + 18
    // = 31 reports.
    Complete(0, 0, SilverTime(0, 0));
    EXPECT_EQ(m_provider->reports, 13 + 18);
    EXPECT_EQ(Reported(Type::FIRST_GOLD), 100) << "replaying the gold level catches the gold achievements up";
}

struct SignInCase
{
    const char* rule;
    Status answer;
};

void PrintTo(const SignInCase& c, std::ostream* os)
{
    *os << c.rule;
}

class SignInOutcomeTest : public GameServicesControllerTest, public ::testing::WithParamInterface<SignInCase>
{
};

TEST_P(SignInOutcomeTest, BootSignIn)
{
    const SignInCase& c = GetParam();
    m_provider->automaticAnswer = c.answer;
    test::LogCapture log;
    MakeGameData();
    // Set up by hand instead of through Start, because the listeners have to be in place before
    // Initialise signs in and raises its event.
    auto* controller = world.Find("GameController")->AddComponent<GameServicesController>();
    int succeeded = 0;
    int failed = 0;
    auto a = controller->OnSignInSucceeded().Subscribe([&] { ++succeeded; });
    auto b = controller->OnSignInFailed().Subscribe([&] { ++failed; });
    controller->Initialise();

    // Success alone counts; the other four statuses must all take the same failure path.
    const bool success = c.answer == Status::Success;
    EXPECT_EQ(m_provider->activations, 1) << c.rule;
    EXPECT_EQ(succeeded, success ? 1 : 0) << c.rule;
    EXPECT_EQ(failed, success ? 0 : 1) << c.rule;
    EXPECT_EQ(Store().HasKey(GameServicesController::GAME_CENTER_AUTH_KEY), success) << c.rule;
    EXPECT_EQ(log.Contains(LogLevel::Warning, "Sign in to Game Services failed."), !success) << c.rule;
    EXPECT_EQ(controller->SignedIn(), success) << c.rule;
    // The key is written out here so that a change to its spelling, which would lose track of
    // values already saved, fails the test.
    EXPECT_TRUE(Store().HasKey("GAME_SEVICES_FIRST_RUN")) << "written whatever the outcome";
    EXPECT_EQ(Store().GetInt("GAME_SEVICES_FIRST_RUN", -1), 0);
}

// The status names become test names, so each must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Statuses, SignInOutcomeTest,
                         ::testing::Values(SignInCase{"success", Status::Success},
                                           SignInCase{"sign-in required", Status::SignInRequired},
                                           SignInCase{"canceled", Status::Canceled},
                                           SignInCase{"network error", Status::NetworkError},
                                           SignInCase{"internal error", Status::InternalError}),
                         [](const ::testing::TestParamInfo<SignInCase>& param)
                         { return std::string(SignInStatusName(param.param.answer)); });

TEST_F(GameServicesControllerTest, SigningOutClearsTheAuthKeyOnlyWhenSomeoneListens)
{
    auto& controller = Start();
    // The rest depends on the boot sign-in having stored 1; otherwise an unchanged key would prove
    // nothing.
    ASSERT_EQ(Store().GetInt(GameServicesController::GAME_CENTER_AUTH_KEY, -1), 1);
    m_provider->SignOut();
    EXPECT_EQ(Store().GetInt(GameServicesController::GAME_CENTER_AUTH_KEY, -1), 1)
        << "without subscribers nothing happens";
    // Needed for a second sign-out. Setting the flag does not write the key, so it still holds the
    // 1 from boot.
    m_provider->authenticated = true;
    int signedOut = 0;
    auto connection = controller.OnSignedOut().Subscribe([&] { ++signedOut; });
    m_provider->SignOut();
    EXPECT_EQ(signedOut, 1);
    EXPECT_EQ(Store().GetInt(GameServicesController::GAME_CENTER_AUTH_KEY, -1), 0);
}

TEST_F(GameServicesControllerTest, ShowingAchievementsSignsInFirstAndShowsOnlyOnSuccess)
{
    // With the boot sign-in refused, the first request for the view has to go through the
    // interactive sign-in.
    m_provider->automaticAnswer = Status::SignInRequired;
    auto& controller = Start();
    m_provider->interactiveAnswer = Status::Canceled;
    controller.ShowAchievements();
    EXPECT_EQ(m_provider->views, 0) << "a cancelled sign-in shows nothing";
    m_provider->interactiveAnswer = Status::Success;
    controller.ShowAchievements();
    EXPECT_EQ(m_provider->views, 1);
    controller.ShowAchievements();
    EXPECT_EQ(m_provider->views, 2) << "signed in, the view opens at once";
    // No level is completed in this test, so a single report could come only from the reset.
    controller.ResetAchievements();
    EXPECT_EQ(m_provider->reports, 0) << "achievements are never reset";
}

TEST_F(GameServicesControllerTest, TheLocalProviderKeepsWhatTheGameReports)
{
    auto local =
        std::make_unique<LocalGameServicesPlatform>(nullptr, GameServicesController::AchievementIds());
    LocalGameServicesPlatform& provider = *local;
    // Replaces the recording provider before Start, so the boot sign-in goes to the local one.
    // m_provider must not be used from here on.
    GameServicesPlatform::Install(std::move(local));
    Start();
    ASSERT_TRUE(provider.IsAuthenticated()) << "the local profile signs in at boot";
    // Half a second above the gold limit earns the first gold and golden time in one run.
    Complete(0, 0, GoldTime(0, 0) + 0.5f);
    // This run reports golden time as 0. Unlike the recording provider, the local one has to keep
    // the 100 it already holds.
    Complete(0, 1, SilverTime(0, 1));
    EXPECT_EQ(provider.Find("FIRST_GOLD")->percent, 100.0);
    EXPECT_NE(provider.Find("FIRST_GOLD")->unlockedAt, 0);
    EXPECT_EQ(provider.Find("GOLDEN_TIME")->percent, 100.0) << "a later completion never lowers it";
    // One gold of five is reported as 0 and not as 20, since partial progress is not sent.
    EXPECT_EQ(provider.Find("FIVE_GOLD")->percent, 0.0);
    EXPECT_EQ(provider.Achievements().size(), static_cast<size_t>(GameServicesController::NUM_ACHIEVEMENTS));
}

TEST_F(GameServicesControllerTest, TheViewsRowsShowNamesProgressAndUnlockDates)
{
    auto local =
        std::make_unique<LocalGameServicesPlatform>(nullptr, GameServicesController::AchievementIds());
    // The clock is fixed before the provider is handed over and anything can unlock, so the date
    // in the row does not depend on the day the test runs.
    local->SetClock([] { return std::int64_t{1766620800}; }); // 2025-12-25 00:00 UTC
    LocalGameServicesPlatform& provider = *local;
    GameServicesPlatform::Install(std::move(local));
    Start();
    Complete(0, 0, GoldTime(0, 0) + 2.0f);
    const auto rows = AchievementRows::Build(provider);
    ASSERT_EQ(rows.size(), 18u);
    // Rows are looked up by enum value, so Build must keep them in the order of ACHIEVEMENT_TYPE.
    const auto& firstGold = rows[static_cast<size_t>(Type::FIRST_GOLD)];
    EXPECT_EQ(firstGold.name, "First Gold");
    EXPECT_EQ(firstGold.description, "Win a gold medal");
    EXPECT_TRUE(firstGold.unlocked);
    // A row holds progress as a fraction, so the provider's 100 percent becomes 1.
    EXPECT_EQ(firstGold.progress, 1.0f);
    EXPECT_EQ(firstGold.status, "Unlocked 2025-12-25");
    const auto& speedster = rows[static_cast<size_t>(Type::SPEEDSTER)];
    EXPECT_FALSE(speedster.unlocked);
    EXPECT_EQ(speedster.progress, 0.0f);
    EXPECT_EQ(speedster.status, "Locked");
    // Zero seconds is the start of Unix time, formatted here as an ordinary date.
    EXPECT_EQ(AchievementRows::FormatDate(0), "1970-01-01");
}

TEST(GameServicesControllerNames, IdsAndTermsCoverEveryAchievement)
{
    // The folder is given as a relative path, so the test depends on where it is run from.
    Localization::Instance().LoadFolder("Localisation");
    Localization::Instance().SetLanguage("English");
    const auto ids = GameServicesController::AchievementIds();
    ASSERT_EQ(ids.size(), 18u);
    // The first and last ids pin the order at both ends, because an id is matched to its enum
    // value by position, as ids[i] is below.
    EXPECT_EQ(ids.front(), "SPEEDSTER");
    EXPECT_EQ(ids.back(), "FIFTY_GOLDS");
    for (int i = 0; i < GameServicesController::NUM_ACHIEVEMENTS; ++i)
    {
        // Walks the whole enum, so an achievement added without a name or a description term fails
        // here under its id.
        const auto type = static_cast<Type>(i);
        EXPECT_TRUE(Localization::Instance().HasTerm(GameServicesController::NameTerm(type))) << ids[i];
        EXPECT_TRUE(Localization::Instance().HasTerm(GameServicesController::DescriptionTerm(type)))
            << ids[i];
    }
}

} // namespace
} // namespace tw
