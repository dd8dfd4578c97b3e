// The achievements view of the UI over the local provider: every achievement listed with what the
// store holds for it, damaged or unknown rows skipped with one line each, opened through the
// game-services call the screens use and closed again; and the broadcast panel of the same UI.
#include "game/SRResources.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/BroadcastPlatform.h"
#include "platform/services/GameServicesPlatform.h"
#include "platform/services/LocalGameServicesPlatform.h"
#include "platform/services/SimulatedBroadcastPlatform.h"
#include "platform/store/AchievementTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/AchievementsView.h"
#include "services/BroadcastController.h"
#include "services/BroadcastPanel.h"
#include "services/BroadcastSystem.h"
#include "services/GameServices.h"
#include "services/GameServicesController.h"
#include "support/GameStateGuard.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tw
{
namespace
{

using Type = GameServicesController::ACHIEVEMENT_TYPE;

constexpr std::int64_t CHRISTMAS_2025 = 1766620800; // 2025-12-25 00:00 UTC

// Writes to the store through a connection of its own, to plant rows that the provider would not
// write itself. The error text is read before the connection is closed, because it belongs to that
// connection.
void Exec(const std::filesystem::path& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Fixture with a store file, a log and a UI world for each test. The providers are process-wide,
// so whatever a test installs is taken out again in TearDown.
class AchievementsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected names, descriptions and states below are the English texts, so the language
        // is set here and not left to an earlier test.
        Localization::Instance().LoadFolder("Localisation");
        Localization::Instance().SetLanguage("English");
    }
    void TearDown() override
    {
        GameServicesPlatform::Install(nullptr);
        BroadcastPlatform::Install(nullptr);
        BroadcastSystem::ResetForNewRun();
    }

    // The local provider over the store file, activated as the boot does; signed in on request.
    LocalGameServicesPlatform& InstallProvider(bool signIn)
    {
        // Ownership moves to GameServicesPlatform, so the reference is taken before the move. It
        // stays usable until another provider is installed, at the latest by TearDown.
        auto local = std::make_unique<LocalGameServicesPlatform>(AchievementTable::Open(storePath),
                                                                 GameServicesController::AchievementIds());
        LocalGameServicesPlatform& provider = *local;
        GameServicesPlatform::Install(std::move(local));
        provider.Activate();
        if (signIn)
        {
            // Signs in without a callback; the result is read from the provider's state instead.
            provider.Authenticate(nullptr);
        }
        return provider;
    }
    UIController* BuildUI()
    {
        // Null stands for both a template that could not be instantiated and a root without a
        // UIController, so callers check the result once.
        GameObject* root = SceneLoader::Instantiate(ui.world, SRResources::Templates::UI().Path());
        return root != nullptr ? root->GetComponent<UIController>() : nullptr;
    }

    test::GameStateGuard guard;
    test::TempDir dir;
    // Initialised from dir, so it has to stay declared after it: members are built in the order of
    // their declaration.
    std::filesystem::path storePath = dir.Path() / "settings.db";
    test::LogCapture log;
    test::UITestWorld ui;
};

TEST_F(AchievementsViewTest, ListsEveryAchievementWithWhatTheStoreHoldsAndSkipsBadRows)
{
    AchievementTable::Open(storePath); // creates the table
    // Two good rows, one name the game does not know, and one row with text where the others hold
    // a number. SQLite stores that text as it is, which lets the damage reach the provider.
    Exec(storePath, "INSERT INTO achievements VALUES ('FIRST_GOLD', 100, 1766620800),"
                    " ('AREA_ONE', 100, 1766620800), ('NO_SUCH_ACHIEVEMENT', 100, 1766620800),"
                    " ('SPEEDSTER', 'lots', 0)");
    // Drops what creating the table may have logged, so the counts below start with the provider.
    log.Clear();
    // The bad rows are reported by the time this returns, before a UI exists; the counts that
    // follow rely on that.
    LocalGameServicesPlatform& provider = InstallProvider(true);
    EXPECT_EQ(log.Errors(), 1) << "the damaged row";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SPEEDSTER"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the unknown name";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NO_SUCH_ACHIEVEMENT"));

    UIController* controller = BuildUI();
    ASSERT_NE(controller, nullptr);
    AchievementsView* view = controller->GetAchievementsView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsOpen()) << "hidden until asked for";

    provider.ShowAchievementsView();
    ASSERT_TRUE(view->IsOpen());
    // The list has a row for each known achievement, not for each stored one: the store holds just
    // two usable rows.
    ASSERT_EQ(view->RowCount(), GameServicesController::NUM_ACHIEVEMENTS);
    const struct
    {
        Type type;
        const char* name;
        const char* description;
        const char* status;
        float progress;
    } cases[] = {
        {Type::FIRST_GOLD, "First Gold", "Win a gold medal", "Unlocked 2025-12-25", 1.0f},
        {Type::AREA_ONE, "Area One", "Complete the first five levels of Area One", "Unlocked 2025-12-25",
         1.0f},
        {Type::SPEEDSTER, "Speedster", "Complete a level in under 5 seconds of play", "Locked", 0.0f},
        {Type::FIFTY_GOLDS, "Fifty Golds", "Hold 50 gold medals", "Locked", 0.0f},
    };
    for (const auto& c : cases)
    {
        // Rows stand in the order of the enum, so an achievement's value is also its row index.
        const AchievementsView::RowView row = view->Row(static_cast<int>(c.type));
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.description, c.description);
        EXPECT_EQ(row.status, c.status) << c.name;
        // The store counts to 100 and the row to 1, so a stored 100 shows as 1.0. SPEEDSTER's
        // damaged row counts as no row at all and shows as locked with 0.
        EXPECT_EQ(row.progress, c.progress) << c.name;
        EXPECT_EQ(row.unlocked, c.progress == 1.0f) << c.name;
    }
    for (int i = 0; i < view->RowCount(); ++i)
    {
        EXPECT_FALSE(view->Row(i).name.empty()) << i;
        // A term without a translation would show as its key, which starts with ACHIEVEMENT_; npos
        // means that the name does not start that way.
        EXPECT_EQ(view->Row(i).name.rfind("ACHIEVEMENT_", 0), std::string::npos)
            << "a term without text: " << i;
    }

    // Eighteen rows do not fit one screen: the list scrolls, from the top.
    ui.Run(2 * test::UITestWorld::FRAME);
    ScrollRect* scroll = view->GetScrollRect();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->Content(), nullptr);
    // The content has to be taller than the viewport, or there would be nothing to scroll and the
    // position below would prove little.
    EXPECT_GT(scroll->Content()->Height(), scroll->Viewport()->Height());
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-3f);

    // Progress reported while it is open shows the next time it opens.
    provider.ReportProgress("SPEEDSTER", 100.0, nullptr);
    auto* close =
        SceneObjectExtension::FindChild(view->GetGameObject(), "CloseButton", true)->GetComponent<Button>();
    ASSERT_NE(close, nullptr);
    // The new progress is looked at after closing and opening again, since an open view is not
    // required to follow it.
    close->Press();
    EXPECT_FALSE(view->IsOpen());
    provider.ShowAchievementsView();
    EXPECT_TRUE(view->Row(static_cast<int>(Type::SPEEDSTER)).unlocked);
    // Nothing else went wrong with the achievements (other screens of the UI may log their own).
    int achievementErrors = 0;
    for (const auto& entry : log.Entries())
    {
        // The first letter is left out of the search so that both "Achievement" and "achievement"
        // match. The condition counts as 0 or 1, and the one expected hit is the damaged row,
        // logged after the log was cleared.
        achievementErrors +=
            entry.level == LogLevel::Error && (entry.message.find("chievement") != std::string::npos);
    }
    EXPECT_EQ(achievementErrors, 1);
}

TEST_F(AchievementsViewTest, TheScreensCallSignsInFirstThenOpensTheView)
{
    // Not signed in, so the call under test has to do that itself before the view can open.
    InstallProvider(false);
    UIController* controller = BuildUI();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->HasAchievementsView());
    GameServices::Instance().ShowAchievementsUI();
    EXPECT_TRUE(GameServicesPlatform::Current().IsAuthenticated());
    EXPECT_TRUE(controller->GetAchievementsView()->IsOpen());
}

TEST_F(AchievementsViewTest, BroadcastPanelStaysHiddenWithoutBroadcastingAndShowsOnASupportedPlatform)
{
    // The unsupported pass comes first because nothing is installed yet; once the simulated
    // platform is in, it stays until TearDown.
    for (const bool supported : {false, true})
    {
        SCOPED_TRACE(supported ? "simulated platform" : "no broadcasting");
        if (supported)
        {
            BroadcastPlatform::Install(std::make_unique<SimulatedBroadcastPlatform>());
        }
        UIController* controller = BuildUI();
        ASSERT_NE(controller, nullptr);
        auto* panel = dynamic_cast<BroadcastPanel*>(controller->BroadcastPanel());
        ASSERT_NE(panel, nullptr);
        auto* broadcast = ui.world.CreateObject("Broadcast")->AddComponent<BroadcastController>();
        controller->ConnectBroadcastPanel(*broadcast);
        EXPECT_FALSE(panel->GetGameObject().ActiveSelf()) << "hidden at start";
        EXPECT_EQ(broadcast->Available(), supported);

        broadcast->StartBroadcast(10, 10, 80, 80);
        // Long enough for the platform to answer the setup, which is what brings up the countdown.
        ui.Run(0.1f);
        EXPECT_EQ(panel->GetGameObject().ActiveSelf(), supported)
            << "the countdown shows only where supported";
        EXPECT_EQ(panel->CountdownRunning(), supported);
        // Runs to 3.3 s in total, past the end of the countdown and the platform's answer to the
        // start, so the panel has closed again.
        ui.Run(3.2f);
        EXPECT_EQ(broadcast->Broadcasting(), supported);
        EXPECT_FALSE(panel->GetGameObject().ActiveSelf());

        if (supported)
        {
            // The cast is valid because this branch is reached only in the pass that installed the
            // simulated platform.
            auto& platform = static_cast<SimulatedBroadcastPlatform&>(BroadcastPlatform::Current());
            // The panel shows just the part after the bar; the code in front of it is cut off, as
            // the text check below proves.
            platform.RaiseError("7|The connection was lost");
            ui.Run(0.1f);
            ASSERT_TRUE(panel->GetGameObject().ActiveSelf());
            GameObject* errorText =
                SceneObjectExtension::FindChild(panel->GetGameObject(), "ErrorText", true);
            ASSERT_NE(errorText, nullptr);
            // Also requires the parents of the text to be active, so it fails if the message sits
            // in a part of the panel that is still hidden.
            EXPECT_TRUE(errorText->ActiveInHierarchy());
            EXPECT_EQ(errorText->GetComponent<Text>()->Value(), "The connection was lost");
            SceneObjectExtension::FindChild(panel->GetGameObject(), "OK", true)
                ->GetComponent<Button>()
                ->Press();
            EXPECT_FALSE(panel->GetGameObject().ActiveSelf()) << "OK closes it";
            EXPECT_FALSE(broadcast->Broadcasting());
        }
        // Clears the world before the next pass builds a second UI in it, and then the broadcast
        // state that outlives the world.
        test::UITestWorld::DestroyWithNotifications(ui.world);
        BroadcastSystem::ResetForNewRun();
    }
}

} // namespace
} // namespace tw
