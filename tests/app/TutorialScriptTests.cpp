// The first tutorial on the shipped game binary: on a first launch the first level holds its play
// in the RED tutorial until RED is pressed, and the next launch with the same progress plays at
// once.
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace
{

namespace fs = std::filesystem;

using tw::test::GameBinaryRun;

// The first level by itself, headless, with a UI script; the data folder is `dir`/data, kept
// between the runs of one test.
GameBinaryRun RunLevel(const fs::path& dir, const std::string& script, const std::string& arguments = "")
{
    return GameBinaryRun::Run(dir, script, "--headless --level L01_01 " + arguments);
}

constexpr const char* RED_TUTORIAL = "SafeArea/HUDScreen/Tutorials/RedButtonTutorial";
constexpr const char* TIMER = "SafeArea/HUDScreen/Gameplay/Timer";

TEST(TutorialScript, TheFirstLevelWaitsInTheRedTutorialUntilRedAndNeverShowsItAgain)
{
    tw::test::TempDir dir;
    // The countdown ends 4 s in; the level's 40 s stand still while the tutorial waits.
    const GameBinaryRun first =
        RunLevel(dir.Path(), std::string("wait 5.5\n") + "expect-text " + RED_TUTORIAL + " \"Press RED\"\n" +
                                 "dump\n" + "wait 6\n" + "expect-text " + TIMER + " 40\n" + "key Left\n" +
                                 "wait 6\n" + "expect-text " + TIMER + " 3\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("ui-script ok 8 steps"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(RED_TUTORIAL), std::string::npos)
        << "the dump lists the tutorial while it shows";

    // Same progress: play runs from the end of the countdown, with no tutorial in the way.
    const GameBinaryRun second =
        RunLevel(dir.Path(), std::string("wait 9\n") + "expect-text " + TIMER + " 3\n" + "dump\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("ui-script ok 3 steps"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Tutorials/RedButtonTutorial"), std::string::npos) << second.output;
}

TEST(TutorialScript, AReplayRecordedThroughTheTutorialPlaysBackThroughItWhateverTheProgress)
{
    tw::test::TempDir dir;
    const fs::path replay = dir.Path() / "red.replay.json";
    // RED held from inside the tutorial: it closes the tutorial and works the flipper once play runs.
    const GameBinaryRun recorded =
        RunLevel(dir.Path(), "wait 5.5\nkey Left down\nwait 40\n", "--record \"" + replay.string() + "\"");
    ASSERT_NE(recorded.output.find("level L01_01 success"), std::string::npos) << recorded.output;
    std::ifstream in(replay);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("\"tutorial\": \"RedButton\""), std::string::npos) << file;

    // The same data directory has moved past RED; the replay still waits in RED as recorded.
    const GameBinaryRun played =
        GameBinaryRun::Run(dir.Path(), "", "--headless --frames 8000 --replay \"" + replay.string() + "\"");
    EXPECT_NE(played.output.find("ended as recorded"), std::string::npos) << played.output;
}

} // namespace
