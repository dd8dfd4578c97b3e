/*
 * Exercises the static interfaces of Screen and DeviceInfo: reading a safe area from text,
 * clipping an override to the screen, finding the device model, and the frame rate and power
 * reports. Both keep their values between calls, so tests that set them use a fixture whose
 * teardown resets that state. The parsing test needs no fixture, because it looks only at the
 * return value and the rect it passed in.
 */
#include "platform/device/DeviceInfo.h"
#include "platform/device/Screen.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

struct ScreenFixture : ::testing::Test
{
    void TearDown() override { Screen::Reset(); }
};

TEST(SafeAreaParsing, AcceptsFourNumbersAndRefusesEverythingElse)
{
    struct Case
    {
        const char* text;
        bool ok;
        Rect rect;
    };
    const Case cases[] = {
        {"0,44,375,734", true, {0, 44, 375, 734}},
        {" 10 , 20.5,\t300 ,400 ", true, {10, 20.5f, 300, 400}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"1,2,,4", false, {}},
        {"", false, {}},
        {",,,", false, {}},
        {"1,2,-3,4", false, {}},
        {"-1,2,3,4", false, {}},
        {"1,2,0,4", false, {}},
        {"1,2,3,4x", false, {}},
        {"0x10,2,3,4", false, {}},
        {"nan,2,3,4", false, {}},
        {"1,inf,3,4", false, {}},
        {"1,2,3,1e9", false, {}},
        {"1;2;3;4", false, {}},
    };
    for (const Case& c : cases)
    {
        // The 7s match no expected rect, so a refused text that zeroes or half fills the output
        // shows up.
        Rect out(7, 7, 7, 7);
        EXPECT_EQ(Screen::ParseSafeArea(c.text, out), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(out, c.ok ? c.rect : Rect(7, 7, 7, 7))
            << "'" << c.text << "' leaves the rect alone on failure";
    }
}

TEST_F(ScreenFixture, SafeAreaIsTheWholeScreenOrTheOverrideClippedToIt)
{
    Screen::SetSize(1000, 500);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1000, 500));
    Screen::SetSize(0, 300); // refused
    EXPECT_EQ(Screen::Width(), 1000);

    Screen::SetSafeAreaOverride(Rect(44, 0, 900, 480));
    EXPECT_EQ(Screen::SafeArea(), Rect(44, 0, 900, 480));
    // 900 + 400 passes the width of 1000, leaving 100; 100 + 600 passes the height of 500, leaving
    // 400.
    Screen::SetSafeAreaOverride(Rect(900, 100, 400, 600));
    EXPECT_EQ(Screen::SafeArea(), Rect(900, 100, 100, 400)) << "clipped to the screen";
    Screen::SetSafeAreaOverride(Rect(2000, 0, 10, 10));
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1000, 500)) << "off the screen: the whole screen";
}

struct DeviceInfoFixture : ::testing::Test
{
    void TearDown() override { DeviceInfo::Reset(); }
};

TEST_F(DeviceInfoFixture, ModelComesFromTheOverrideOrTheDmiProductName)
{
    test::TempDir dir;
    const auto file = dir.Path() / "product_name";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(file) << "  ThinkPad X1 Carbon \t\nsecond line\n";
    EXPECT_EQ(DeviceInfo::ReadModelFile(file), "ThinkPad X1 Carbon");
    EXPECT_EQ(DeviceInfo::ReadModelFile(dir.Path() / "missing"), std::nullopt);

    // Taken from the machine running the test, so the expected name differs between hosts and is
    // empty where the file can't be read.
    const std::string system = DeviceInfo::ReadModelFile(DeviceInfo::DMI_PRODUCT_NAME).value_or("");
    EXPECT_EQ(DeviceInfo::Model(), system);
    DeviceInfo::SetModelOverride("iPad8,1");
    EXPECT_EQ(DeviceInfo::Model(), "iPad8,1");
    DeviceInfo::SetModelOverride(std::nullopt);
    EXPECT_EQ(DeviceInfo::Model(), system);
}

TEST_F(DeviceInfoFixture, TargetFrameRateAndPowerReports)
{
    test::LogCapture log;
    EXPECT_EQ(DeviceInfo::TargetFrameRate(), 60);
    DeviceInfo::SetTargetFrameRate(30);
    // Zero is refused: the rate stays at 30 and one error is logged.
    DeviceInfo::SetTargetFrameRate(0);
    EXPECT_EQ(DeviceInfo::TargetFrameRate(), 30);
    EXPECT_EQ(log.Errors(), 1);

    EXPECT_FALSE(DeviceInfo::SystemReportsPowerMode()) << "desktop: no power state";
    EXPECT_FALSE(DeviceInfo::SystemLowPowerMode());
    std::string seen;
    // The callback writes to seen by reference; seen is declared first, so it outlives the
    // connection.
    ScopedConnection c = DeviceInfo::PowerModeNotification().Subscribe([&](std::string_view t) { seen = t; });
    DeviceInfo::DeliverPowerModeNotification("True", true);
    EXPECT_EQ(seen, "True");
    EXPECT_TRUE(DeviceInfo::SystemLowPowerMode());
}

} // namespace
} // namespace tw
