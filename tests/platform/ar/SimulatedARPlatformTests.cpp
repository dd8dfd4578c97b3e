/*
 * Drives two AR platforms frame by frame with no device: one that reports itself unsupported, and
 * one that simulates a room with a floor, a table, a light and a person. The tests make a request,
 * step simulated time through Update, then read the state back or compare what subscribed
 * callbacks collected. Answers to availability checks and camera requests arrive in a later
 * Update, so a test that reads them must step at least one frame first. The simulated session also
 * has to be set running, and given time to initialise, before planes, camera frames or depth can
 * be expected.
 */
#include "platform/ar/SimulatedARPlatform.h"
#include "platform/ar/UnsupportedARPlatform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace tw
{
namespace
{

constexpr float FRAME = 1.0f / 60.0f;

// Steps in whole frames until the sum reaches `seconds`, so simulated time may overshoot by up to
// about a frame. Zero runs no frame. Tests therefore leave a margin instead of relying on an exact
// time.
void Advance(ARPlatform& platform, float seconds)
{
    for (float t = 0.0f; t < seconds; t += FRAME)
    {
        platform.Update(FRAME);
    }
}

TEST(UnsupportedARPlatform, TheCheckEndsUnsupportedAndNothingEverRuns)
{
    UnsupportedARPlatform platform;
    std::vector<ARSessionState> states;
    // The lambda writes to `states` by reference. Declared after both `platform` and `states`, the
    // connection is destroyed before them.
    auto connection =
        platform.SessionStateChanged().Subscribe([&](ARSessionState s) { states.push_back(s); });
    EXPECT_FALSE(platform.IsSupported());
    EXPECT_EQ(platform.State(), ARSessionState::None);
    platform.CheckAvailability();
    EXPECT_TRUE(platform.AvailabilityCheckRunning()) << "the answer comes in a later frame";
    platform.Update(FRAME);
    EXPECT_FALSE(platform.AvailabilityCheckRunning());
    EXPECT_EQ(states, (std::vector<ARSessionState>{ARSessionState::CheckingAvailability,
                                                   ARSessionState::Unsupported}));
    // Asking to run after the check has ended in Unsupported must leave the session stopped.
    platform.SetSessionRunning(true);
    EXPECT_FALSE(platform.SessionRunning());
    bool answered = false;
    // Starts as true so that the refusal has to be written by the callback; a false start would
    // hide an answer that never set it.
    bool granted = true;
    platform.RequestCameraAuthorization([&](bool g) { answered = true, granted = g; });
    platform.Update(FRAME);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(granted);
}

struct SimulatedSession : ::testing::Test
{
    // One check plus one frame brings the platform to Ready, the state the tests below start from.
    // Input is switched off so that poses and light change through the tests' own calls.
    SimulatedSession()
    {
        platform.SetReadsInput(false);
        platform.CheckAvailability();
        platform.Update(FRAME);
    }
    SimulatedARPlatform platform;
};

TEST_F(SimulatedSession, PlanesAreFoundWhileScanningAndGrow)
{
    EXPECT_EQ(platform.State(), ARSessionState::Ready);
    std::vector<int> added;
    auto connection = platform.PlanesChangedEvent().Subscribe([&](const ARPlatform::PlanesChanged& c)
                                                              { added.push_back(c.addedCount); });
    platform.SetSessionRunning(true);
    EXPECT_EQ(platform.State(), ARSessionState::SessionInitializing);
    // The extra 0.1 s, about six frames, carries the session past the end of initialising despite
    // rounding in the frame sum.
    Advance(platform, SimulatedARPlatform::INITIALISE_TIME + 0.1f);
    EXPECT_EQ(platform.State(), ARSessionState::SessionTracking);
    EXPECT_EQ(platform.PlaneCount(), 0) << "nothing is found at once";
    Advance(platform, SimulatedARPlatform::FLOOR_DETECT_TIME);
    ASSERT_EQ(platform.PlaneCount(), 1) << "the floor first";
    // Copied as a plain number before time moves on, to compare with the same plane after it has
    // grown.
    const float early = platform.GetPlane(0).extents.x;
    Advance(platform, SimulatedARPlatform::TABLE_DETECT_TIME);
    EXPECT_EQ(platform.PlaneCount(), 2) << "then the table top";
    EXPECT_GT(platform.GetPlane(0).extents.x, early) << "planes grow while the session scans";
    // Counts the events that added exactly one plane. Events with another added count may sit in
    // the list without harm, but both planes arriving in one event would record a 2 and fail.
    EXPECT_EQ(std::count(added.begin(), added.end(), 1), 2) << "each plane is announced once, as added";
    platform.ResetSession();
    EXPECT_EQ(platform.PlaneCount(), 0) << "a reset forgets the planes";
}

TEST_F(SimulatedSession, RaycastsHitTheFloorInsideItsExtentsOrItsInfinitePlane)
{
    platform.SetSessionRunning(true);
    // Long enough for both the floor and the table top to have been found, which the two-hit check
    // below needs.
    Advance(platform, 5.0f);
    std::vector<ARRaycastHit> hits;
    const int polygon = static_cast<int>(TrackableType::PlaneWithinPolygon);
    const int infinite = static_cast<int>(TrackableType::PlaneWithinInfinity);
    ASSERT_TRUE(platform.Raycast(Ray({0, 1.5f, 0}, {0, -1, 0}), polygon, hits));
    EXPECT_NEAR(hits.front().pose.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hits.front().distance, 1.5f, 1e-5f);
    // The vector still holds the floor hit from the call above. A size of 2 afterwards shows that
    // Raycast replaces the contents, and the front entry shows that hits are ordered nearest
    // first.
    EXPECT_TRUE(
        platform.Raycast(Ray(ARSimulatedRoom::TABLE_CENTER + Vector3(0, 1, 0), {0, -1, 0}), polygon, hits));
    EXPECT_NEAR(hits.front().pose.position.y, ARSimulatedRoom::TABLE_CENTER.y, 1e-5f)
        << "the table top is nearer";
    EXPECT_EQ(hits.size(), 2u) << "and the floor below it is hit too";
    const Ray outside({20, 1, 0}, {0, -1, 0});
    EXPECT_FALSE(platform.Raycast(outside, polygon, hits)) << "beyond the floor's extents";
    EXPECT_TRUE(platform.Raycast(outside, infinite, hits)) << "but on its infinite plane";
    // Both masks are combined, so the miss comes from the ray's direction and not from the type of
    // surface asked for.
    EXPECT_FALSE(platform.Raycast(Ray({0, 1, 0}, {0, 1, 0}), polygon | infinite, hits)) << "pointing away";
    EXPECT_FALSE(platform.Raycast(Ray({0, 1, 0}, {1, 0, 0}), polygon | infinite, hits)) << "parallel";
}

TEST_F(SimulatedSession, TheLightEstimateFollowsTheRoomsLight)
{
    std::vector<ARLightEstimation> frames;
    auto connection = platform.FrameReceived().Subscribe([&](const ARCameraFrame& f)
                                                         { frames.push_back(f.lightEstimation); });
    platform.SetSessionRunning(true);
    Advance(platform, 1.0f);
    ASSERT_FALSE(frames.empty()) << "frames arrive once the session tracks";
    const ARLightEstimation day = frames.back();
    // The fields are optional; this stops the test before an empty one is dereferenced below.
    ASSERT_TRUE(day.averageBrightness && day.averageColorTemperature && day.colorCorrection);
    platform.SetLightDimmed(true);
    // Two seconds give the estimate time to settle, since the colour temperature must end within 1
    // kelvin of its target.
    Advance(platform, 2.0f);
    const ARLightEstimation dim = frames.back();
    EXPECT_LT(*dim.averageBrightness, *day.averageBrightness * 0.5f);
    EXPECT_NEAR(*dim.averageColorTemperature, SimulatedARPlatform::DIMMED_KELVIN, 1.0f)
        << "lamp light is warm";
    EXPECT_NEAR(*day.averageColorTemperature, SimulatedARPlatform::DAYLIGHT_KELVIN, 1.0f);
}

TEST_F(SimulatedSession, HumanDepthSeesThePersonAtTheirDistanceWhileAModeIsAsked)
{
    platform.SetSessionRunning(true);
    Advance(platform, 1.0f);
    ARHumanDepthImage depth;
    EXPECT_FALSE(platform.HumanDepth(depth)) << "no depth while segmentation is disabled";
    // With an aspect of 2, the 48 rows give 96 columns and the 96 rows give 192.
    platform.SetDisplayAspect(2.0f);
    for (const auto& [mode, rows] :
         {std::pair{HumanSegmentationMode::Fastest, 48}, std::pair{HumanSegmentationMode::Best, 96}})
    {
        platform.SetRequestedHumanSegmentation(mode, mode);
        const Vector3 person = platform.SimulatedRoom()->PersonPosition();
        // Level with the person's chest, 2 m in front of them, looking at them.
        platform.SetDevicePose({person.x, 1.0f, person.z - 2.0f}, 0.0f, 0.0f);
        // A step of zero lets the new mode and pose take effect without simulated time passing, so
        // the distance still matches the person position read above.
        platform.Update(0.0f);
        ASSERT_TRUE(platform.HumanDepth(depth));
        EXPECT_EQ(depth.height, rows) << "finer modes, more rows";
        EXPECT_EQ(depth.width, rows * 2) << "columns follow the display's aspect";
        EXPECT_NEAR(depth.At(depth.width / 2, depth.height / 2), 2.0f - ARSimulatedRoom::PERSON_RADIUS, 0.01f)
            << "the body's near side, along the view axis";
        // A depth of 0 marks a pixel where no person is seen.
        EXPECT_EQ(depth.At(0, depth.height / 2), 0.0f) << "nobody at the view's edge";
    }
    platform.SetRequestedHumanSegmentation(HumanSegmentationMode::Disabled, HumanSegmentationMode::Disabled);
    platform.Update(FRAME);
    EXPECT_FALSE(platform.HumanDepth(depth));
}

TEST(SimulatedARPlatformPermission, GrantedOrRefusedForGood)
{
    // A fresh platform per pass, because the answer, once given, is kept as the authorization
    // status.
    for (const bool deny : {false, true})
    {
        SimulatedARPlatform platform(deny);
        EXPECT_EQ(platform.CameraAuthorizationStatus(), CameraAuthorization::NotDetermined);
        int answers = 0;
        bool granted = false;
        platform.RequestCameraAuthorization([&](bool g) { ++answers, granted = g; });
        EXPECT_EQ(answers, 0) << "the operating system answers later";
        platform.Update(FRAME);
        // The second frame would raise the count to 2 if the callback were kept after its first
        // answer.
        platform.Update(FRAME);
        EXPECT_EQ(answers, 1) << "once";
        EXPECT_EQ(granted, !deny);
        EXPECT_EQ(platform.CameraAuthorizationStatus(),
                  deny ? CameraAuthorization::Denied : CameraAuthorization::Granted);
    }
}

} // namespace
} // namespace tw
