// A clip recorded from the game's own buttons on the shipped binary, in a window: the level
// intro's record button arms it, start records the attempt, the HUD's recording sign shows while
// it records and stops it, and the clip in the data folder decodes.
#include "platform/video/VideoRecordingPlatform.h"
#include "support/ClipDecode.h"
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Plays one recorded attempt through the game's UI and then checks the clip file it leaves. The
// script goes from the splash to the intro of the first level, arms the recording, starts the
// level and stops the clip with the sign in the HUD. The test then reads the clip's path and frame
// count out of the game's printed output, so the wording of that line matters here. Last it
// decodes the file and compares it with what the game said it wrote.
constexpr const char* PANEL = "SafeArea/LevelIntroScreen/Content/VideoButtons";
constexpr const char* SIGN = "SafeArea/HUDScreen/Recording/Content/Camera";

TEST(RecordingScript, TheIntrosRecordButtonRecordsTheAttemptUntilTheHUDSignStopsIt)
{
    if (!tw::VideoRecordingPlatform::EncoderAvailable())
    {
        GTEST_SKIP() << "this libavcodec has no H.264, VP9 or VP8 encoder";
    }
    tw::test::TempDir dir;
    const std::string script =
        std::string("wait-screen CompanySplash 10\n"
                    "click SafeArea/CompanySplashScreen/Background\n"
                    "wait-screen SectionSelect 10\n"
                    "wait 1.2\n"
                    "click-text ORIGINAL\n"
                    "wait-screen LevelSelect 5\n"
                    "wait 1.5\n"
                    "click SafeArea/LevelSelectScreen/PopupRoot/TransitionRoot/Pages/ScrollRoot/Area/Level1\n"
                    "wait-screen LevelIntro 5\n"
                    "wait 3\n"
                    "click ") +
        PANEL + "/Camera\nwait 0.4\nclick " + PANEL +
        "/NotBroadcasting/Record\n"
        "wait 0.2\n"
        "click SafeArea/LevelIntroScreen/Content/Start\n"
        "wait-screen HUD 5\n"
        "wait 1.5\n"
        "dump\n"
        "click " +
        SIGN +
        "\n"
        "wait 0.5\n"
        "dump\n";
    const tw::test::GameBinaryRun run = tw::test::GameBinaryRun::Run(dir.Path(), script);
    // A script step that fails ends the run with a non-zero exit code, so the checks below start
    // from a script that got through.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The script dumps the UI twice, before and after the click on the sign. One match means it
    // was listed in the first dump and gone from the second; two would mean that it stayed.
    EXPECT_EQ(run.Count(std::string(SIGN) + " [clickable]"), 1)
        << "the sign shows while the clip records and goes with its stop:\n"
        << run.output;

    // "recording: clip written to PATH (N frames)"
    const std::string said = "clip written to ";
    const size_t at = run.output.find(said);
    ASSERT_NE(at, std::string::npos) << run.output;
    const size_t pathEnd = run.output.find(" (", at);
    ASSERT_NE(pathEnd, std::string::npos) << run.output;
    // The path is what lies between "clip written to " and the next " (", so it must not contain "
    // (" itself.
    const fs::path clip = run.output.substr(at + said.size(), pathEnd - at - said.size());
    // Skipping the two characters " (" puts stoi on the number; for "(48 frames)" it reads 48 and
    // stops at the space.
    const int writtenFrames = std::stoi(run.output.substr(pathEnd + 2));
    EXPECT_EQ(clip.stem(), "clip-0001");
    EXPECT_EQ(clip.parent_path(), dir.Path() / "data") << "the clip lands in the data folder";
    EXPECT_EQ(run.Count("clip written"), 1) << "one clip for the one attempt";
    EXPECT_FALSE(fs::exists(clip.string() + ".part"));

    // The frames are counted again from the file itself, which checks the game's own count
    // independently.
    const tw::test::Decoded decoded = tw::test::Decode(clip);
    EXPECT_EQ(decoded.frames, writtenFrames) << "every written frame decodes";
    EXPECT_GT(decoded.frames, 15) << "the countdown and more were recorded";
    // No size is passed to this run, so these two numbers depend on the run's default arguments.
    EXPECT_EQ(decoded.width, 640);
    EXPECT_EQ(decoded.height, 360);
}

} // namespace
