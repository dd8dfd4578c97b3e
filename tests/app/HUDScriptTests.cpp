// The HUD on the shipped game binary, driven headless by UI scripts (frames of a fixed step, so
// every run sees the same times): holding RED wins the first level as its shipped replay does,
// and pausing, by the back action or by the window losing focus, stops the level's clock.
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;

// The level started by itself, headless, with a fresh data folder; stdout and stderr together.
tw::test::GameBinaryRun RunLevelScript(const fs::path& dir, const std::string& level,
                                       const std::string& script)
{
    return tw::test::GameBinaryRun::Run(dir, script, "--headless --level " + level);
}

// The countdown brings the HUD up a second after the level's first frame and ends three seconds
// later. On a fresh data folder the first level then asks for RED in its tutorial, with the RED
// button lifted above the tutorial's dimming; pressing it closes the tutorial and play starts.
constexpr const char* TIMER = "SafeArea/HUDScreen/Gameplay/Timer";
constexpr const char* LIFTED_RED = "SafeArea/HUDScreen/Tutorials/ButtonRoot/Red";

TEST(HUDScript, HoldingTheRedButtonAtTheReplaysTimingWinsTheFirstLevelWithGold)
{
    tw::test::TempDir dir;
    // The shipped replay presses RED 245 steps (4.08 s) after the first frame and holds it.
    const tw::test::GameBinaryRun run = RunLevelScript(dir.Path(), "L01_01",
                                                       std::string("wait-screen HUD 10\n"
                                                                   "wait 3.08\n"
                                                                   "press ") +
                                                           LIFTED_RED + " 14\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level L01_01 success"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("medal=Gold"), std::string::npos)
        << "the button lands on the same control path as the replay:\n"
        << run.output;
}

TEST(HUDScript, PauseStopsTheClockAndResumeAndALostFocusFollow)
{
    tw::test::TempDir dir;
    const std::string script = std::string("wait-screen HUD 10\n"
                                           "wait 3.1\n"
                                           "press ") +
                               LIFTED_RED +
                               " 0.2\n"
                               "wait 4\n"
                               "expect-text " +
                               TIMER +
                               " 39\n"
                               "key Escape\n"
                               "wait-screen Pause 5\n"
                               "expect-text SafeArea/PauseScreen/Content/Title Paused\n"
                               "wait 10\n"
                               "click-text Resume\n"
                               "wait-screen HUD 5\n"
                               "wait 0.6\n"
                               "expect-text " +
                               TIMER +
                               " 39\n"
                               "focus out\n"
                               "wait-screen Pause 5\n"
                               "wait 5\n"
                               "key Escape\n"
                               "wait-screen HUD 5\n"
                               "wait 1.5\n"
                               "expect-text " +
                               TIMER + " 38\n";
    const tw::test::GameBinaryRun run = RunLevelScript(dir.Path(), "L01_01", script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ui-script ok 20 steps"), std::string::npos)
        << "ten and five seconds paused took nothing off the clock:\n"
        << run.output;
}

TEST(HUDScript, TheSettingsPopupOpensFromPauseAndTheGameStaysPaused)
{
    tw::test::TempDir dir;
    const std::string script = std::string("wait-screen HUD 10\n"
                                           "wait 3.1\n"
                                           "press ") +
                               LIFTED_RED +
                               " 0.2\n"
                               "wait 4\n"
                               "key Escape\n"
                               "wait-screen Pause 5\n"
                               "wait 1\n"
                               "click-text Settings\n"
                               "wait-popup Settings 5\n"
                               "wait 5\n"
                               "key Escape\n"
                               "wait 1\n"
                               "expect-text SafeArea/PauseScreen/Content/Title Paused\n"
                               "click-text Resume\n"
                               "wait-screen HUD 5\n"
                               "wait 0.6\n"
                               "expect-text " +
                               TIMER + " 39\n";
    const tw::test::GameBinaryRun run = RunLevelScript(dir.Path(), "L01_01", script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ui-script ok 17 steps"), std::string::npos)
        << "the back action closes the popup, not the pause, and the clock waited:\n"
        << run.output;
}

TEST(HUDScript, DuringTheCountdownTheBackActionIsTakenButDoesNotPause)
{
    tw::test::TempDir dir;
    const tw::test::GameBinaryRun run = RunLevelScript(dir.Path(), "L01_01",
                                                       "wait-screen HUD 10\n"
                                                       "wait 0.5\n"
                                                       "key Escape\n"
                                                       "wait 1\n"
                                                       "wait-screen HUD 1\n"
                                                       "expect-text SafeArea/HUDScreen/Countdown 2\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ui-script ok 6 steps"), std::string::npos) << run.output;
}

} // namespace
