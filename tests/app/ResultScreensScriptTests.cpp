// The level complete and level failed screens on the shipped game binary: a won level shows its
// medal and what it opened and leads on to the next level's intro; a second run keeps the medal;
// a lost level (one without a tutorial, so it plays with no input) offers continues, which add time, and a
// restart, which starts the clock again.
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

struct RunOutput
{
    int exitCode = -1;
    std::string text;
};

RunOutput RunGame(const fs::path& dir, const std::string& script, const std::string& arguments)
{
    const fs::path file = dir / "results.uiscript";
    std::ofstream(file) << script;
    const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \"" +
                                std::string(TUMBLEWORKS_BINARY) + "\" " + arguments + " --ui-script \"" +
                                file.string() + "\" --data-dir \"" + (dir / "data").string() + "\" 2>&1";
    RunOutput out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return out;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    {
        out.text += buffer.data();
    }
    const int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        ++n;
    }
    return n;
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
    const RunOutput first = RunGame(
        dir.Path(),
        "wait-screen LevelComplete 60\n"
        "wait 2.5\n"
        "expect-text SafeArea/LevelCompleteScreen/TransitionRoot/LevelCompleteText/TimeText Completed in\n"
        "expect-text SafeArea/LevelCompleteScreen/TransitionRoot/NextLevelButton \"Level 2\"\n"
        "dump\n"
        "click SafeArea/LevelCompleteScreen/TransitionRoot/NextLevelButton\n"
        "wait-screen LevelIntro 5\n",
        ReplayArguments());
    ASSERT_EQ(first.exitCode, 0) << first.text;
    EXPECT_NE(first.text.find("level L01_01 success"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find(std::string(ROW) + "Level0/Medal/Gold"), std::string::npos)
        << "the first entry shows the gold medal the replay won:\n"
        << first.text;
    EXPECT_EQ(first.text.find(std::string(ROW) + "Level1/Lock"), std::string::npos)
        << "the second level is open after the win";
    EXPECT_NE(first.text.find(std::string(ROW) + "Level1/Cursor"), std::string::npos)
        << "and marked as the one to play next";
    EXPECT_NE(first.text.find(std::string(ROW) + "Level2/Lock"), std::string::npos)
        << "the third is still closed";
    EXPECT_NE(first.text.find("on to the intro of L01_02"), std::string::npos)
        << "next chose L01_02 as the game controller's level:\n"
        << first.text;

    const RunOutput second = RunGame(dir.Path(),
                                     "wait-screen LevelComplete 60\n"
                                     "wait 2.5\n"
                                     "dump\n",
                                     ReplayArguments());
    ASSERT_EQ(second.exitCode, 0) << second.text;
    EXPECT_NE(second.text.find(std::string(ROW) + "Level0/Medal/Gold"), std::string::npos)
        << "the medal is kept in the data folder:\n"
        << second.text;
    EXPECT_EQ(second.text.find(std::string(ROW) + "Level1/Lock"), std::string::npos);
}

TEST(ResultScreensScript, ContinuesAddTimeAndARestartStartsTheClockAgain)
{
    tw::test::TempDir dir;
    constexpr const char* FAILED = "SafeArea/LevelFailedScreen/Content/";
    const RunOutput run = RunGame(dir.Path(),
                                  // A first launch: the RED tutorial over the HUD waits for its press.
                                  std::string("wait-screen HUD 10\n"
                                              "wait 3.1\n"
                                              "press SafeArea/HUDScreen/Tutorials/ButtonRoot/Red 0.1\n"
                                              "wait-screen LevelFailed 120\n"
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
    ASSERT_EQ(run.exitCode, 0) << run.text;
    EXPECT_EQ(Count(run.text, "level L02_01 fail"), 3)
        << "the continue failed again ten seconds later, the restart after the full time:\n"
        << run.text;
}

} // namespace
