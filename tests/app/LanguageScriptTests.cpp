// The game binary's language: the system locale's by default, the command line's for one run, and
// an unknown one refused with the list of choices.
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

struct RunOutput
{
    int exitCode = -1;
    std::string text;
};

// Runs the game binary offscreen with a UI script, the locale `lang` (LC_ALL and LC_MESSAGES
// empty) and `arguments`; stdout and stderr together.
RunOutput RunGame(const fs::path& dir, const std::string& script, const std::string& lang,
                  const std::string& arguments)
{
    const fs::path file = dir / "language.uiscript";
    std::ofstream(file) << script;
    const std::string command =
        "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LC_ALL= LC_MESSAGES= LANG=" + lang + " \"" +
        std::string(TUMBLEWORKS_BINARY) + "\" --size 640x360 --ui-script \"" + file.string() +
        "\" --data-dir \"" + (dir / "data").string() + "\" " + arguments + " 2>&1";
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

constexpr const char* TO_SECTION_SELECT = "wait-screen CompanySplash 10\n"
                                          "click SafeArea/CompanySplashScreen/Background\n"
                                          "wait-screen SectionSelect 10\n"
                                          "wait 1.2\n";

TEST(LanguageScript, TheLocaleChoosesAndTheCommandLineOverridesForOneRun)
{
    tw::test::TempDir dir;
    const RunOutput german = RunGame(dir.Path(),
                                     std::string(TO_SECTION_SELECT) +
                                         "expect-text SafeArea/SectionSelectScreen/Content/Black SCHWARZ\n",
                                     "de_DE.UTF-8", "");
    ASSERT_EQ(german.exitCode, 0) << german.text;
    EXPECT_NE(german.text.find("language: German"), std::string::npos) << german.text;

    const RunOutput japanese = RunGame(
        dir.Path(),
        std::string(TO_SECTION_SELECT) + "expect-text SafeArea/SectionSelectScreen/Content/Black ブラック\n",
        "de_DE.UTF-8", "--language ja");
    ASSERT_EQ(japanese.exitCode, 0) << japanese.text;
    EXPECT_EQ(japanese.text.find("missing glyph"), std::string::npos) << japanese.text;
}

TEST(LanguageScript, AnUnknownLanguageListsTheChoicesAndFails)
{
    tw::test::TempDir dir;
    const RunOutput run = RunGame(dir.Path(), "wait 0.1\n", "C", "--language Klingon");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.text.find("--language Klingon: no such language"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("German (de): Deutsch"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("Chinese (Traditional) (zh-Hant): 繁體中文"), std::string::npos) << run.text;
}

} // namespace
