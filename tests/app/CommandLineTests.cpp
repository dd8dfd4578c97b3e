/*
 * Checks the command line parser by calling it directly with argument lists, so no game is
 * started. Each call returns the parsed options together with an error text, and an empty text
 * means success. One test passes a long valid line and compares the resulting options, the other
 * goes through a table of bad lines that must each produce an error. The calls share no state, so
 * a new case can be added anywhere.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

TEST(CommandLine, UnderstandsEveryFlag)
{
    const auto r = ParseCommandLine({"--level",
                                     "L01_01",
                                     "--headless",
                                     "--dt",
                                     "0.05",
                                     "--frames",
                                     "10",
                                     "--replay",
                                     "a.replay",
                                     "--screenshot",
                                     "s.png",
                                     "--size",
                                     "1280x720",
                                     "--windowed",
                                     "--data-dir",
                                     "/tmp/d",
                                     "--link",
                                     "tumbleworks://event/ar",
                                     "--device-model",
                                     "iPad8,1",
                                     "--safe-area",
                                     "0,44,375,734",
                                     "--log-level",
                                     "warning",
                                     "--language",
                                     "zh-Hant"});
    // Stops here on a refused line, since comparing options after an error would only add
    // misleading failures.
    ASSERT_EQ(r.error, "");
    const AppOptions& o = r.options;
    EXPECT_EQ(o.level, "L01_01");
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.dt, 0.05f);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.replay, "a.replay");
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.windowMode, AppOptions::WindowMode::Windowed);
    EXPECT_EQ(o.link, "tumbleworks://event/ar");
    // Must be an assertion that ends the test: the next line dereferences the optional. The second
    // of the four numbers, 44, is the y.
    ASSERT_TRUE(o.safeArea.has_value());
    EXPECT_FLOAT_EQ(o.safeArea->y, 44.0f);
    EXPECT_EQ(o.logLevel, "warning");
    EXPECT_EQ(o.language, "zh-Hant");
    const auto scripted = ParseCommandLine({"--headless", "--ui-script", "menus.uiscript"});
    ASSERT_EQ(scripted.error, "");
    EXPECT_EQ(scripted.options.uiScript, "menus.uiscript");
}

TEST(CommandLine, RejectsMalformedInputWithAMessage)
{
    // Some rows are refused for less obvious reasons. NaN compares false with everything, so a
    // plain "dt <= 0" test would let it in. "10x10" is well formed and still refused, "1,2,-3,4"
    // has the right count but a negative number, and --record with --replay is a conflict between
    // two valid flags.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--dt", "0"},
        {"--dt", "nan"},
        {"--size", "1280"},
        {"--size", "10x10"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "1,2,-3,4"},
        {"--log-level", "loud"},
        {"--bogus"},
        {"--level", ""},
        {"--record", "a", "--replay", "b"},
        {"--ui-script"},
        {"--language"},
        {"--language", ""},
    };
    for (const auto& args : bad)
    {
        const auto r = ParseCommandLine(args);
        // Each row has at least one entry, so args[0] exists. args[1] is read only after the size
        // check, because rows such as --bogus have no second entry.
        EXPECT_FALSE(r.error.empty())
            << "should refuse: " << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

} // namespace
} // namespace tw
