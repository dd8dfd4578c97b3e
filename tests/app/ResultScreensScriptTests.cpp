// The level complete and level failed screens on the shipped game binary: a won level shows its
// medal and what it opened and leads on to the next level's intro; a second run keeps the medal;
// a lost level offers continues, which add time, and a restart, which starts the clock again.
#include "data/TutorialData.h"
#include "platform/store/SettingsStore.h"
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;

tw::test::GameBinaryRun RunGame(const fs::path& dir, const std::string& script, const std::string& arguments)
{
    return tw::test::GameBinaryRun::Run(dir, script, arguments);
}

// The shipped replay of the first level, from the assets the test main points the game at (a
// source path taken from __FILE__ is relative in cached builds).
std::string ReplayArguments()
{
    const char* assets = std::getenv("TUMBLEWORKS_ASSETS");
    return "--size 640x360 --replay \"" +
           (fs::path(assets ? assets : "assets") / "Replays/L01_01.replay.json").string() + "\"";
}
constexpr const char* ROW = "SafeArea/LevelCompleteScreen/TransitionRoot/LevelProgression/Levels/";

TEST(ResultScreensScript, AWinShowsItsMedalAndTheUnlockAndNextLeadsToTheNextIntro)
{
    tw::test::TempDir dir;
    const tw::test::GameBinaryRun first = RunGame(
        dir.Path(),
        "wait-screen LevelComplete 60\n"
        "wait 2.5\n"
        "expect-text SafeArea/LevelCompleteScreen/TransitionRoot/LevelCompleteText/TimeText Completed in\n"
        "expect-text SafeArea/LevelCompleteScreen/TransitionRoot/NextLevelButton \"Level 2\"\n"
        "dump\n"
        "click SafeArea/LevelCompleteScreen/TransitionRoot/NextLevelButton\n"
        "wait-screen LevelIntro 5\n",
        ReplayArguments());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("level L01_01 success"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(std::string(ROW) + "Level0/Medal/Gold"), std::string::npos)
        << "the first entry shows the gold medal the replay won:\n"
        << first.output;
    EXPECT_EQ(first.output.find(std::string(ROW) + "Level1/Lock"), std::string::npos)
        << "the second level is open after the win";
    EXPECT_NE(first.output.find(std::string(ROW) + "Level1/Cursor"), std::string::npos)
        << "and marked as the one to play next";
    EXPECT_NE(first.output.find(std::string(ROW) + "Level2/Lock"), std::string::npos)
        << "the third is still closed";
    EXPECT_NE(first.output.find("on to the intro of L01_02"), std::string::npos)
        << "next chose L01_02 as the game controller's level:\n"
        << first.output;

    const tw::test::GameBinaryRun second = RunGame(dir.Path(),
                                                   "wait-screen LevelComplete 60\n"
                                                   "wait 2.5\n"
                                                   "dump\n",
                                                   ReplayArguments());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find(std::string(ROW) + "Level0/Medal/Gold"), std::string::npos)
        << "the medal is kept in the data folder:\n"
        << second.output;
    EXPECT_EQ(second.output.find(std::string(ROW) + "Level1/Lock"), std::string::npos);
}

TEST(ResultScreensScript, ContinuesAddTimeAndARestartStartsTheClockAgain)
{
    tw::test::TempDir dir;
    // Every tutorial done: a pending tutorial would hold the clock until its control is pressed.
    fs::create_directories(dir.Path() / "data");
    tw::SettingsStore::Open(dir.Path() / "data" / tw::SettingsStore::FILE_NAME)
        ->SetString(tw::TutorialData::TUTORIAL_DATA_KEY, "AllTutorialsComplete");
    constexpr const char* FAILED = "SafeArea/LevelFailedScreen/Content/";
    const tw::test::GameBinaryRun run = RunGame(dir.Path(),
                                                std::string("wait-screen LevelFailed 120\n"
                                                            "wait 1.6\n"
                                                            "expect-text ") +
                                                    FAILED + "ContinueText 3\nclick " + FAILED +
                                                    "ContinueButton\n"
                                                    // the countdown and the ten seconds a continue adds
                                                    "wait 12\n"
                                                    "wait-screen LevelFailed 5\n"
                                                    "wait 1.6\n"
                                                    "expect-text " +
                                                    FAILED + "ContinueText 2\nclick " + FAILED +
                                                    "RestartButton\n"
                                                    "wait 30\n"
                                                    "wait-screen HUD 1\n"
                                                    "wait-screen LevelFailed 20\n"
                                                    "wait 1.6\n"
                                                    "expect-text " +
                                                    FAILED + "ContinueText 2\n",
                                                "--headless --level L02_01");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Count("level L02_01 fail"), 3)
        << "the continue failed again ten seconds later, the restart after the full time:\n"
        << run.output;
}

} // namespace
