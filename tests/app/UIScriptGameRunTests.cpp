// The UI script driver on the shipped game binary: a script boots the game, waits for the first
// screen, dumps the UI and photographs the frame under the offscreen video driver.
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// A private copy of the PNG reader for this test (the render library keeps its own static).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace
{

namespace fs = std::filesystem;

using tw::test::GameBinaryRun;

// Checks the script driver from outside the process, once with a picture and once without a
// renderer. The first test boots the game in a small window size, dumps the UI and takes a
// screenshot, then looks for the screen in the printed dump and reads the PNG back to see that
// something was really drawn. The second runs headless, where the same screenshot command must
// stop the script and name its line. Both rely on the exit code and on the exact text the driver
// prints.
TEST(UIScriptGameRun, TheGameBootsRunsTheScriptAndPhotographsTheFrame)
{
    tw::test::TempDir dir;
    const fs::path png = dir.Path() / "boot.png";
    const GameBinaryRun run = GameBinaryRun::Run(dir.Path(),
                                                 "# the first screen after the boot\n"
                                                 "wait 0.5\n"
                                                 "wait-screen CompanySplash 5\n"
                                                 "dump\n"
                                                 "screenshot " +
                                                     png.string() + "\n",
                                                 "--size 320x180");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The script has five lines, but the comment at its top is no step, so four are counted.
    EXPECT_NE(run.output.find("ui-script ok 4 steps"), std::string::npos) << run.output;
    // The two leading spaces tie the match to an indented line of the dump that begins with this
    // path, not to a mention of it elsewhere.
    EXPECT_NE(run.output.find("  SafeArea/CompanySplashScreen"), std::string::npos)
        << "the dump lists the screen";
    EXPECT_EQ(run.output.find("SafeArea/HUDScreen"), std::string::npos)
        << "only the current screen is active";
    EXPECT_NE(run.output.find("  FadePanel"), std::string::npos) << run.output;

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, which is why the loop
    // below can count on width * height * 3 bytes; `channels` receives the file's own number.
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << png << " was not written";
    EXPECT_EQ(width, 320);
    long bright = 0;
    for (long i = 0; i < static_cast<long>(width) * height * 3; ++i)
    {
        // This counts colour samples, not pixels, and leaves out those that are black or nearly
        // so.
        bright += pixels[i] > 8 ? 1 : 0;
    }
    // The pixels belong to the caller and are freed before the last check, which only needs the
    // count.
    stbi_image_free(pixels);
    // At 320x180 there are 172800 samples and more than 28800 must be bright, about one in six. An
    // all-black frame gives 0.
    EXPECT_GT(bright, width * height / 2) << "half a second in, the splash shows through the fading panel";
}

TEST(UIScriptGameRun, HeadlessRunsReportTheFailingLine)
{
    tw::test::TempDir dir;
    const GameBinaryRun run =
        GameBinaryRun::Run(dir.Path(), "wait 0.2\nscreenshot never.png\n", "--headless");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("ui-script failed at line 2: screenshots need a renderer"), std::string::npos)
        << run.output;
}

} // namespace
