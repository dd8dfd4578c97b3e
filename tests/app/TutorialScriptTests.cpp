// The first tutorial on the shipped game binary: on a first launch the first level holds its play
// in the RED tutorial until RED is pressed, and the next launch with the same progress plays at
// once.
#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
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

// Runs the first level by itself, headless, with a UI script; stdout and stderr together. The
// data directory is `dir`/data, kept between runs of one test.
RunOutput RunLevel(const fs::path& dir, const std::string& name, const std::string& script,
                   const std::string& arguments = "")
{
    const fs::path file = dir / (name + ".uiscript");
    std::ofstream(file) << script;
    const std::string command = "ALSOFT_DRIVERS=null \"" + std::string(TUMBLEWORKS_BINARY) +
                                "\" --headless --level L01_01 --ui-script \"" + file.string() + "\" " +
                                arguments + " --data-dir \"" + (dir / "data").string() + "\" 2>&1";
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

constexpr const char* RED_TUTORIAL = "SafeArea/HUDScreen/Tutorials/RedButtonTutorial";
constexpr const char* TIMER = "SafeArea/HUDScreen/Gameplay/Timer";

TEST(TutorialScript, TheFirstLevelWaitsInTheRedTutorialUntilRedAndNeverShowsItAgain)
{
    tw::test::TempDir dir;
    // The countdown ends 4 s in; the level's 40 s stand still while the tutorial waits.
    const RunOutput first =
        RunLevel(dir.Path(), "first",
                 std::string("wait 5.5\n") + "expect-text " + RED_TUTORIAL + " \"Press RED\"\n" + "dump\n" +
                     "wait 6\n" + "expect-text " + TIMER + " 40\n" + "key Left\n" + "wait 6\n" +
                     "expect-text " + TIMER + " 3\n");
    ASSERT_EQ(first.exitCode, 0) << first.text;
    EXPECT_NE(first.text.find("ui-script ok 8 steps"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find(RED_TUTORIAL), std::string::npos)
        << "the dump lists the tutorial while it shows";

    // Same progress: play runs from the end of the countdown, with no tutorial in the way.
    const RunOutput second =
        RunLevel(dir.Path(), "second", std::string("wait 9\n") + "expect-text " + TIMER + " 3\n" + "dump\n");
    ASSERT_EQ(second.exitCode, 0) << second.text;
    EXPECT_NE(second.text.find("ui-script ok 3 steps"), std::string::npos) << second.text;
    EXPECT_EQ(second.text.find("Tutorials/RedButtonTutorial"), std::string::npos) << second.text;
}

TEST(TutorialScript, AReplayRecordedThroughTheTutorialPlaysBackThroughItWhateverTheProgress)
{
    tw::test::TempDir dir;
    const fs::path replay = dir.Path() / "red.replay.json";
    // RED held from inside the tutorial: it closes the tutorial and works the flipper once play runs.
    const RunOutput recorded = RunLevel(dir.Path(), "record", "wait 5.5\nkey Left down\nwait 40\n",
                                        "--record \"" + replay.string() + "\"");
    ASSERT_NE(recorded.text.find("level L01_01 success"), std::string::npos) << recorded.text;
    std::ifstream in(replay);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("\"tutorial\": \"RedButton\""), std::string::npos) << file;

    // The same data directory has moved past RED; the replay still waits in RED as recorded.
    const std::string command = "ALSOFT_DRIVERS=null \"" + std::string(TUMBLEWORKS_BINARY) +
                                "\" --headless --frames 8000 --replay \"" + replay.string() +
                                "\" --data-dir \"" + (dir.Path() / "data").string() + "\" 2>&1";
    std::string played;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        std::array<char, 4096> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        {
            played += buffer.data();
        }
        pclose(pipe);
    }
    EXPECT_NE(played.find("ended as recorded"), std::string::npos) << played;
}

} // namespace
