/*
 * Tests how the running machine is matched to a reference device. A model string found in the
 * tables decides at once; otherwise a stored answer is used, and failing that the frame rate is
 * measured over a fixed number of frames and the result is passed on to be saved. NUM_DEVICES
 * stands for not known at each of these stages. The device is kept in static state, so tests that
 * need a second start call Reset between the cases.
 */
#include "DeviceTestSupport.h"
#include "support/LogCapture.h"

namespace tw
{
namespace
{

using D = EquivalentDevice;
using test::DeviceFixture;

// The match is exact in case, so iphone9,1 is unlisted. Later models such as iPhone12,1 share the
// last reference device, IPHONEXS.
TEST(EquivalentDeviceTables, ModelStringsMapToTheirReferenceDevices)
{
    const std::pair<const char*, D::DEVICE> cases[] = {
        {"iPhone1,1", D::IPHONE2G},    {"iPhone3,3", D::IPHONE4},      {"iPhone5,4", D::IPHONE5},
        {"iPhone6,2", D::IPHONE5S},    {"iPhone8,4", D::IPHONE6S},     {"iPhone9,3", D::IPHONE7},
        {"iPhone10,6", D::IPHONEX},    {"iPhone11,8", D::IPHONEXS},    {"iPhone12,1", D::IPHONEXS},
        {"iPad1,1", D::IPHONE2G},      {"iPad2,7", D::IPHONE4},        {"iPad3,3", D::IPHONE4S},
        {"iPad3,4", D::IPHONE5},       {"iPad4,9", D::IPHONE5S},       {"iPad5,4", D::IPHONE6},
        {"iPad6,12", D::IPHONE6S},     {"iPad7,6", D::IPHONE7},        {"iPad8,8", D::IPHONEXS},
        {"iPad11,4", D::IPHONEXS},     {"iPad13,1", D::IPHONEXS},      {"iPod1,1", D::IPHONE2G},
        {"iPod5,1", D::IPHONE4S},      {"iPod7,1", D::IPHONE6},        {"iPod9,1", D::IPHONE6},
        {"iphone9,1", D::NUM_DEVICES}, {"Desktop PC", D::NUM_DEVICES}, {"", D::NUM_DEVICES},
    };
    for (const auto& [model, device] : cases)
    {
        EXPECT_EQ(D::DeviceFromModel(model), device) << model;
    }
}

TEST_F(DeviceFixture, TablesComeBeforeTheStoredAnswerWhichComesBeforeNothing)
{
    // Counts calls of the read function, to prove that a listed model never asks for the stored
    // answer.
    int reads = 0;
    D::SetSavedDeviceFunctions(
        [&](D::DEVICE fallback)
        {
            ++reads;
            EXPECT_EQ(fallback, D::NUM_DEVICES);
            return D::IPHONE4;
        },
        {});
    DeviceInfo::SetModelOverride("iPhone7,2");
    EXPECT_EQ(D::Device(), D::IPHONE6) << "a listed device ignores the stored answer";
    EXPECT_EQ(reads, 0);

    // Also drops the saved-device functions set above, which is why the next check finds nothing
    // stored.
    D::Reset();
    DeviceInfo::SetModelOverride("Desktop PC");
    EXPECT_EQ(D::Device(), D::NUM_DEVICES) << "unlisted, nothing stored";
    // Set after Device() has already answered NUM_DEVICES: not known must not be kept as a final
    // answer.
    D::SetSavedDeviceFunctions([&](D::DEVICE) { return D::IPHONE4; }, {});
    EXPECT_EQ(D::Device(), D::IPHONE4);
    // The comparisons follow the order of the enum, and both at least as good and equivalent or
    // worse include the device itself.
    EXPECT_TRUE(D::DeviceIsAtLeastAsGoodAs(D::IPHONE4));
    EXPECT_FALSE(D::DeviceIsAtLeastAsGoodAs(D::IPHONE4S));
    EXPECT_TRUE(D::DeviceIsWorseThan(D::IPHONE4S));
    EXPECT_TRUE(D::DeviceIsEquivalentOrWorseThan(D::IPHONE4));
    EXPECT_FALSE(D::DeviceIsEquivalentOrWorseThan(D::IPHONE3GS));
}

TEST_F(DeviceFixture, FrameTimingDecidesByTheRatioToTheTargetRate)
{
    test::LogCapture log;
    struct Case
    {
        float fps;
        int target;
        D::DEVICE device;
    };
    // The cases sit on both sides of two limits. 34 / 60 = 0.567 and 17 / 30 = 0.567 give IPHONE5,
    // while 35 / 60 = 0.583 gives IPHONE5S; 51 / 60 = 0.85 stays there and 52 / 60 = 0.867 gives
    // IPHONE6. The same ratio means the same device whatever the target is.
    const Case cases[] = {
        {34, 60, D::IPHONE5}, {35, 60, D::IPHONE5S}, {51, 60, D::IPHONE5S}, {52, 60, D::IPHONE6},
        {60, 60, D::IPHONE6}, {17, 30, D::IPHONE5},  {18, 30, D::IPHONE5S}, {30, 30, D::IPHONE6},
    };
    for (const Case& c : cases)
    {
        D::Reset();
        DeviceInfo::SetTargetFrameRate(c.target);
        std::vector<D::DEVICE> saved;
        D::SetSavedDeviceFunctions({}, [&](D::DEVICE d) { saved.push_back(d); });
        // One frame short of a full set, so that the single frame fed below is the one that
        // decides.
        TimeFrames(c.fps, D::FRAME_TIME_SAMPLES - 1);
        EXPECT_EQ(D::Device(), D::NUM_DEVICES) << "127 samples decide nothing";
        EXPECT_TRUE(saved.empty());
        TimeFrames(c.fps, 1);
        EXPECT_EQ(D::Device(), c.device) << c.fps << " fps against " << c.target;
        // Comparing the whole list also shows that the answer is saved once and not again.
        EXPECT_EQ(saved, std::vector<D::DEVICE>{c.device});
    }
}

TEST_F(DeviceFixture, TimingLogsTheRatesAndStopsSamplingOnceKnown)
{
    test::LogCapture log;
    TimeFrames(50.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Detected framerate = 50 target framerate = 60"));
    EXPECT_EQ(D::FrameTimeSampleCount(), D::FRAME_TIME_SAMPLES);
    // A slow frame after the decision must be ignored, so the count stays at the full set.
    D::Update(0.5f);
    EXPECT_EQ(D::FrameTimeSampleCount(), D::FRAME_TIME_SAMPLES);

    D::Reset();
    DeviceInfo::SetModelOverride("iPhone9,1");
    D::Update(0.02f);
    EXPECT_EQ(D::FrameTimeSampleCount(), 0) << "a known device takes no samples";
}

TEST_F(DeviceFixture, AspectClassesFromTheScreenSize)
{
    // The class depends on width divided by height. 1.466 is still IPAD and 1.467 is IPHONE, 1136
    // by 640 is about 1.78 and wide, and 1.956 is already very wide. A square screen falls in the
    // lowest class.
    const std::tuple<int, int, D::DEVICE_ASPECT> cases[] = {
        {1024, 768, D::IPAD},
        {1136, 640, D::IPHONE_WIDE},
        {960, 640, D::IPHONE},
        {2436, 1125, D::IPHONE_VERY_WIDE},
        {800, 800, D::IPAD},
        {1280, 720, D::IPHONE_WIDE},
        {1466, 1000, D::IPAD},
        {1467, 1000, D::IPHONE},
        {1956, 1000, D::IPHONE_VERY_WIDE},
    };
    for (const auto& [w, h, aspect] : cases)
    {
        Screen::SetSize(w, h);
        EXPECT_EQ(D::DetermineDeviceAspect(), aspect) << w << "x" << h;
    }
    Screen::SetSize(1024, 768);
    EXPECT_TRUE(D::DeviceHasIPadAspect());
    Screen::SetSize(2436, 1125);
    EXPECT_TRUE(D::DeviceHasVeryWidePhoneAspect());
    EXPECT_FALSE(D::DeviceHasIPadAspect());
}

TEST(EquivalentDeviceNames, NamesAndNumbersForValuesOutsideTheList)
{
    EXPECT_EQ(D::DeviceName(D::IPHONE5S), "IPHONE5S");
    EXPECT_EQ(D::DeviceName(D::NUM_DEVICES), "NUM_DEVICES");
    // A number without a name is printed as digits, so a log line stays readable for a stored
    // value outside the list.
    EXPECT_EQ(D::DeviceName(static_cast<D::DEVICE>(40)), "40");
}

} // namespace
} // namespace tw
