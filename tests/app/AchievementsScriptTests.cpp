// The achievements view on the game binary: the level select's achievements button opens it over
// the screen with what the player's store holds, and the back action closes it before it reaches
// the level select.
#include "platform/store/AchievementTable.h"
#include "platform/store/SettingsStore.h"
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{

using tw::test::GameBinaryRun;

// Ends in a slash so that an achievement's name and a child can follow directly, as in
// FIRST_GOLD/Name.
constexpr const char* ROWS = "SafeArea/AchievementsView/Panel/Viewport/Content/";

TEST(AchievementsScript, TheLevelSelectOpensTheViewWithTheStoredProgressAndBackClosesIt)
{
    tw::test::TempDir dir;
    // The row is written before the game starts, into the data subfolder of the directory the run
    // is given, so the view has stored progress to show.
    std::filesystem::create_directories(dir.Path() / "data");
    {
        auto table = tw::AchievementTable::Open(dir.Path() / "data" / tw::SettingsStore::FILE_NAME);
        // The time is exactly midnight UTC. A date worked out in a zone west of UTC would read one
        // day earlier, and the Status check below would fail.
        ASSERT_TRUE(table->Write({"FIRST_GOLD", 100.0, 1766620800})); // 2025-12-25
    }
    // SPEEDSTER has no stored row, so it must show as locked. The two Escape presses test who
    // takes the back action: after the first the level select must still be the current screen,
    // and the second must leave it for the section select. If the view let the first one through,
    // the wait for LevelSelect would fail.
    const GameBinaryRun run = GameBinaryRun::Run(
        dir.Path(), std::string("wait-screen CompanySplash 10\n"
                                "click SafeArea/CompanySplashScreen/Background\n"
                                "wait-screen SectionSelect 10\n"
                                "wait 1.2\n"
                                "click-text ORIGINAL\n"
                                "wait-screen LevelSelect 5\n"
                                "wait 1.5\n"
                                "click SafeArea/LevelSelectScreen/PopupRoot/MenuButtons/Achievements\n"
                                "wait 0.3\n"
                                "expect-text SafeArea/AchievementsView/Panel/Title \"Achievements\"\n"
                                "expect-text ") +
                        ROWS + "FIRST_GOLD/Name \"First Gold\"\nexpect-text " + ROWS +
                        "FIRST_GOLD/Status \"Unlocked 2025-12-25\"\nexpect-text " + ROWS +
                        "SPEEDSTER/Status \"Locked\"\n"
                        "key Escape\n"
                        "wait 0.5\n"
                        "wait-screen LevelSelect 1\n"
                        "key Escape\n"
                        "wait-screen SectionSelect 3\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // One step per script line, so adding or removing a line changes this number.
    EXPECT_TRUE(run.Says("ui-script ok 18 steps")) << run.output;
}

} // namespace
