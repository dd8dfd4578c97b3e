// The root menu on the shipped game binary: the splash leads to the section select, which shows
// its three sections, answers a locked REALITY with its popup, leads on to the level select and
// quits on the back action.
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

// Runs the game binary offscreen with a UI script; stdout and stderr together. A fresh data
// directory each time, so the progress is a first launch's (REALITY locked).
tw::test::GameBinaryRun RunScript(const fs::path& dir, const std::string& script)
{
    return tw::test::GameBinaryRun::Run(dir, script);
}

constexpr const char* TO_SECTION_SELECT = "wait-screen CompanySplash 10\n"
                                          "click SafeArea/CompanySplashScreen/Background\n"
                                          "wait-screen SectionSelect 10\n"
                                          "wait 1.2\n";

TEST(SectionSelectScript, SplashLeadsToTheSectionsAndALockedRealityExplainsItself)
{
    tw::test::TempDir dir;
    const tw::test::GameBinaryRun run =
        RunScript(dir.Path(), std::string(TO_SECTION_SELECT) +
                                  "expect-text SafeArea/SectionSelectScreen/Content/Original ORIGINAL\n"
                                  "expect-text SafeArea/SectionSelectScreen/Content/Black BLACK\n"
                                  "expect-text SafeArea/SectionSelectScreen/Content/Reality REALITY\n"
                                  "expect-text SafeArea/SectionSelectScreen/Content/Reality/LockText Finish\n"
                                  "click SafeArea/SectionSelectScreen/Content/Reality\n"
                                  "wait-popup RealityLocked 5\n"
                                  "expect-text SafeArea/Popups/RealityLocked/Panel/Message Finish\n"
                                  "wait 0.8\n"
                                  "click SafeArea/Popups/RealityLocked/Panel/OK\n"
                                  "wait 1.5\n"
                                  "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ui-script ok 15 steps"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("SafeArea/Popups/RealityLocked"), std::string::npos)
        << "the OK button closed the popup";
    EXPECT_NE(run.output.find("SafeArea/SectionSelectScreen"), std::string::npos)
        << "still at the section select";
}

TEST(SectionSelectScript, OriginalLeadsToTheLevelSelect)
{
    tw::test::TempDir dir;
    const tw::test::GameBinaryRun run =
        RunScript(dir.Path(), std::string(TO_SECTION_SELECT) + "click-text ORIGINAL\n"
                                                               "wait-screen LevelSelect 5\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ui-script ok 6 steps"), std::string::npos) << run.output;
}

TEST(SectionSelectScript, TheBackActionAtTheSectionSelectQuits)
{
    tw::test::TempDir dir;
    const tw::test::GameBinaryRun run = RunScript(dir.Path(), std::string(TO_SECTION_SELECT) + "key Escape\n"
                                                                                               "wait 5\n");
    EXPECT_NE(run.output.find("the run ended before the script did"), std::string::npos)
        << "the game quits while the script still waits:\n"
        << run.output;
}

} // namespace
