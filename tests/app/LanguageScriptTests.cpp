// The game binary's language: the system locale's by default, the command line's for one run, and
// an unknown one refused with the list of choices.
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{

namespace fs = std::filesystem;

using tw::test::GameBinaryRun;

// The game binary with a UI script, the locale `lang` (LC_ALL and LC_MESSAGES empty) and
// `arguments`.
GameBinaryRun RunGame(const fs::path& dir, const std::string& script, const std::string& lang,
                      const std::string& arguments)
{
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty value counts as unset.
    // Blanking the first two leaves LANG to decide, whatever locale the machine running the tests
    // has.
    return GameBinaryRun::Run(dir, script, "--size 640x360 " + arguments,
                              {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", lang}});
}

// Ends with a newline, so a test can append its own steps directly.
constexpr const char* TO_SECTION_SELECT = "wait-screen CompanySplash 10\n"
                                          "click SafeArea/CompanySplashScreen/Background\n"
                                          "wait-screen SectionSelect 10\n"
                                          "wait 1.2\n";

TEST(LanguageScript, TheLocaleChoosesAndTheCommandLineOverridesForOneRun)
{
    tw::test::TempDir dir;
    // No --language here, so the German text can come only from LANG.
    const GameBinaryRun german = RunGame(
        dir.Path(),
        std::string(TO_SECTION_SELECT) + "expect-text SafeArea/SectionSelectScreen/Content/Black SCHWARZ\n",
        "de_DE.UTF-8", "");
    ASSERT_EQ(german.exitCode, 0) << german.output;
    EXPECT_NE(german.output.find("language: German"), std::string::npos) << german.output;

    // LANG is still German and the data folder is the same one, so the Japanese text must come
    // from the command line, ahead of both the locale and anything the first run stored.
    const GameBinaryRun japanese = RunGame(
        dir.Path(),
        std::string(TO_SECTION_SELECT) + "expect-text SafeArea/SectionSelectScreen/Content/Black ブラック\n",
        "de_DE.UTF-8", "--language ja");
    ASSERT_EQ(japanese.exitCode, 0) << japanese.output;
    // The text check compares strings, which says nothing about whether the font can draw them.
    // The log is searched for that.
    EXPECT_EQ(japanese.output.find("missing glyph"), std::string::npos) << japanese.output;
}

TEST(LanguageScript, AnUnknownLanguageListsTheChoicesAndFails)
{
    tw::test::TempDir dir;
    // The script is a single short wait because the run should end at the refused argument.
    const GameBinaryRun run = RunGame(dir.Path(), "wait 0.1\n", "C", "--language Klingon");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--language Klingon: no such language"), std::string::npos) << run.output;
    // Two entries stand for the whole list: one plain, and one whose English name has its own
    // parentheses before the code. Both end in the language's own name.
    EXPECT_NE(run.output.find("German (de): Deutsch"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Chinese (Traditional) (zh-Hant): 繁體中文"), std::string::npos) << run.output;
}

} // namespace
