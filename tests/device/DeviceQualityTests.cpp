/*
 * Checks how a device and the low power state become a quality level, and how that level becomes
 * concrete settings: anti-aliasing, post effects, renderer preset and frame rate. The first test
 * covers the mapping alone; the fixture tests create the component in a world and read the results
 * from the component, QualitySettings, DeviceInfo and the store. A run that starts on an unlisted
 * device begins at the top level and drops once the frame timing has an answer, which is stored
 * for the next start. Several tests destroy and recreate the component to stand for that next
 * start.
 */
#include "DeviceTestSupport.h"
#include "device/DeviceQuality.h"
#include "device/IOSPowerModeUtility.h"
#include "support/LogCapture.h"

namespace tw
{
namespace
{

using D = EquivalentDevice;
using Q = DeviceQuality;

// Low power takes the level down one step, for example HIGH to MEDIUM_HIGH, and LOW stays LOW
// because there is nothing beneath it.
TEST(DeviceQualityLevels, DeviceAndLowPowerGiveTheLevel)
{
    struct Case
    {
        D::DEVICE device;
        Q::DeviceQualityLevel normal;
        Q::DeviceQualityLevel lowPower;
    };
    // Numbers outside the enum are compared by order: 40 lies above the list and gets the top
    // level, -3 lies below it and gets the lowest.
    const Case cases[] = {
        {D::IPHONE2G, Q::LOW, Q::LOW},
        {D::IPHONE5, Q::LOW, Q::LOW},
        {D::IPHONE5S, Q::MEDIUM, Q::MEDIUM_LOW},
        {D::IPHONE6, Q::MEDIUM_HIGH, Q::MEDIUM},
        {D::IPHONE6S, Q::MEDIUM_HIGH, Q::MEDIUM},
        {D::IPHONE7, Q::HIGH, Q::MEDIUM_HIGH},
        {D::IPHONEX, Q::EXTREME, Q::VERY_HIGH},
        {D::IPHONEXS, Q::EXTREME, Q::VERY_HIGH},
        {D::NUM_DEVICES, Q::EXTREME, Q::VERY_HIGH},
        {static_cast<D::DEVICE>(40), Q::EXTREME, Q::VERY_HIGH},
        {static_cast<D::DEVICE>(-3), Q::LOW, Q::LOW},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Q::DetermineDeviceQualityLevel(c.device, false), c.normal) << D::DeviceName(c.device);
        EXPECT_EQ(Q::DetermineDeviceQualityLevel(c.device, true), c.lowPower) << D::DeviceName(c.device);
    }
}

// As members of the derived fixture, the counter and the connection go away before the world that
// owns the component.
struct QualityFixture : test::DeviceFixture
{
    Q* quality = nullptr;
    int changes = 0;
    ScopedConnection changed;

    // The handler is attached after the component exists, so events raised while it is being added
    // are not counted.
    Q* Create()
    {
        quality = world.CreateObject("GameController")->AddComponent<Q>();
        changed = quality->OnDeviceQualitySettingsChanged.Subscribe([this] { ++changes; });
        return quality;
    }
    void ExpectApplied(bool aa, bool postFx, const char* preset, int fps, bool arPostFx) const
    {
        EXPECT_EQ(quality->AntiAliasingEnabled(), aa);
        EXPECT_EQ(quality->AdditionalPostFxEnabled(), postFx);
        EXPECT_EQ(QualitySettings::Name(QualitySettings::GetQualityLevel()), preset);
        EXPECT_EQ(DeviceInfo::TargetFrameRate(), fps);
        // The sixty fps switch has no expected value of its own: it must agree with the target
        // frame rate.
        EXPECT_EQ(quality->SixtyFps(), fps == 60);
        EXPECT_EQ(quality->ArPostFx(), arPostFx);
    }
};

// The frame rate does not rise steadily with the level. HIGH runs at 60, VERY_HIGH at 30 but with
// AR post effects, and EXTREME has both, so low power on the top devices costs frames and keeps
// the effects.
TEST_F(QualityFixture, EveryLevelAppliesItsRowOfTheTable)
{
    struct Row
    {
        Q::DeviceQualityLevel level;
        bool aa, postFx;
        const char* preset;
        int fps;
        bool arPostFx;
    };
    const Row rows[] = {
        {Q::LOW, false, false, "Simple", 30, false},     {Q::MEDIUM_LOW, false, true, "Simple", 30, false},
        {Q::MEDIUM, false, true, "Simple", 30, false},   {Q::MEDIUM_HIGH, false, true, "Good", 30, false},
        {Q::HIGH, true, true, "Beautiful", 60, false},   {Q::VERY_HIGH, true, true, "Beautiful", 30, true},
        {Q::EXTREME, true, true, "Beautiful", 60, true},
    };
    Create();
    for (const Row& r : rows)
    {
        // Cleared for each row, so that one application must raise exactly one event, however many
        // settings it changes.
        changes = 0;
        quality->ApplyDeviceQualityLevel(r.level);
        SCOPED_TRACE(static_cast<int>(r.level));
        ExpectApplied(r.aa, r.postFx, r.preset, r.fps, r.arPostFx);
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(QualityFixture, FirstRunOnAnUnlistedDeviceIsExtremeUntilTheTimingTestStoresItsAnswer)
{
    test::LogCapture log;
    Create();
    ExpectApplied(true, true, "Beautiful", 60, true);
    // The starting level is only a guess, and nothing may be stored for it; otherwise the next
    // start would take it for a measured answer.
    EXPECT_FALSE(SettingsStore::Current().HasKey(Q::EQUIVALENT_DEVICE_KEY));

    // The target is 60 because EXTREME was applied at start. The ratio 0.67 selects IPHONE5S, and
    // that device maps to MEDIUM.
    TimeFrames(40.0f); // 40 / 60 = 0.67
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Setting saved device to - IPHONE5S"));
    EXPECT_EQ(SettingsStore::Current().GetInt(Q::EQUIVALENT_DEVICE_KEY, -1), D::IPHONE5S);
    ExpectApplied(false, true, "Simple", 30, false); // MEDIUM

    // The next run reads the stored device at start-up and never times frames again.
    world.DestroyImmediate(&quality->GetGameObject());
    // Forgets the device held in memory, so that the new component can only learn it from the
    // store.
    D::Reset();
    Create();
    EXPECT_EQ(D::Device(), D::IPHONE5S);
    ExpectApplied(false, true, "Simple", 30, false);
    D::Update(0.01f);
    EXPECT_EQ(D::FrameTimeSampleCount(), 0);
}

// A stored -3 is taken as a device below the list and gives LOW; it is not treated as a missing
// answer, which would give EXTREME.
TEST_F(QualityFixture, StoredDevicesOutsideTheListAreUsedUnchanged)
{
    SettingsStore::Current().SetInt(Q::EQUIVALENT_DEVICE_KEY, -3);
    Create();
    ExpectApplied(false, false, "Simple", 30, false); // LOW
}

TEST_F(QualityFixture, LowPowerSwitchIsStoredAndReappliesTheLevel)
{
    // The model has to be set before the component is created, since the level is worked out at
    // start.
    DeviceInfo::SetModelOverride("iPhone11,2"); // EXTREME
    Create();
    changes = 0;
    quality->SetLowPowerMode(true);
    EXPECT_EQ(SettingsStore::Current().GetInt(Q::LOW_POWER_KEY, -1), 1);
    ExpectApplied(true, true, "Beautiful", 30, true); // VERY_HIGH: 30 fps, AR post effects still on
    quality->SetLowPowerMode(false);
    EXPECT_EQ(SettingsStore::Current().GetInt(Q::LOW_POWER_KEY, -1), 0);
    ExpectApplied(true, true, "Beautiful", 60, true);
    EXPECT_EQ(changes, 2);

    // Read back at start-up.
    SettingsStore::Current().SetInt(Q::LOW_POWER_KEY, 1);
    // The key was written directly above, so the new component can only have it from the store.
    world.DestroyImmediate(&quality->GetGameObject());
    Create();
    EXPECT_TRUE(quality->LowPowerMode());
    EXPECT_FALSE(quality->SixtyFps());
}

// Changing the frame rate takes effect without an event, while the other three setters raise one
// each, which makes 3. The last check shows that none of them reapplies the level and undoes an
// earlier switch.
TEST_F(QualityFixture, SwitchSettersRaiseExceptSixtyFps)
{
    Create();
    changes = 0;
    quality->SetSixtyFps(false);
    EXPECT_EQ(DeviceInfo::TargetFrameRate(), 30);
    EXPECT_EQ(changes, 0);
    quality->SetAntiAliasingEnabled(false);
    quality->SetAdditionalPostFxEnabled(false);
    quality->SetArPostFx(false);
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(quality->AntiAliasingEnabled() || quality->AdditionalPostFxEnabled() || quality->ArPostFx());
}

TEST_F(QualityFixture, RendererPresetByNameOrIndex)
{
    Q::SetRendererQualityLevel("Good");
    EXPECT_EQ(Q::QualitySetting(), QualitySettings::IndexOf("Good"));
    // An unknown preset name must leave the current one alone, so Good is set first to make a
    // change visible.
    Q::SetRendererQualityLevel("Fantastic");
    EXPECT_EQ(Q::QualitySetting(), QualitySettings::IndexOf("Good")) << "no such preset: unchanged";
    Q::SetQualitySetting(0);
    EXPECT_EQ(QualitySettings::Name(QualitySettings::GetQualityLevel()), "Simple");
}

TEST_F(QualityFixture, SystemLowPowerNotificationsDropTheLevel)
{
    test::LogCapture log;
    // This model maps to IPHONE7, so the level is HIGH, and one step down is MEDIUM_HIGH with 30
    // fps.
    DeviceInfo::SetModelOverride("iPhone9,1"); // HIGH
    Create();
    EXPECT_FALSE(quality->SystemIsInLowPowerMode()) << "desktop reports none";
    ExpectApplied(true, true, "Beautiful", 60, false);

    DeviceInfo::DeliverPowerModeNotification("TRUE", true);
    EXPECT_TRUE(quality->SystemIsInLowPowerMode());
    ExpectApplied(false, true, "Good", 30, false); // MEDIUM_HIGH
    changes = 0;
    // The text is neither true nor false, so the low power state from the notification before it
    // has to remain.
    DeviceInfo::DeliverPowerModeNotification("maybe", true);
    EXPECT_EQ(changes, 0) << "not a boolean: nothing raised";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'maybe'"));
    // Spaces around the word are accepted, and leaving low power brings back the full HIGH row.
    DeviceInfo::DeliverPowerModeNotification(" false ", false);
    EXPECT_FALSE(quality->SystemIsInLowPowerMode());
    ExpectApplied(true, true, "Beautiful", 60, false);
}

TEST_F(QualityFixture, PowerModeUtilityIsOnePersistentObject)
{
    IOSPowerModeUtility& a = IOSPowerModeUtility::Instance();
    EXPECT_EQ(&a, &IOSPowerModeUtility::Instance());
    EXPECT_EQ(a.GetGameObject().Name(), "IOSPowerModeUtility");
    // The object must outlive scene changes, as power notifications can come at any time.
    EXPECT_EQ(a.GetGameObject().SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE);
    EXPECT_FALSE(a.IsLowPowerModeEnabled());
    EXPECT_TRUE(IOSPowerModeUtility::OnPowerModeChanged().HasHandlers()) << "never without a handler";

    const std::pair<const char*, int> texts[] = {{"true", 1}, {"False", 0}, {"TrUe", 1},  {"", -1},
                                                 {"1", -1},   {"yes", -1},  {"truee", -1}};
    for (const auto& [text, expected] : texts)
    {
        bool value = false;
        const bool ok = IOSPowerModeUtility::ParsePowerMode(text, value);
        // Folds the two results into one number: 1 for true, 0 for false and -1 for text that was
        // refused. Case is ignored, but a number, another word or an extra letter is not accepted.
        EXPECT_EQ(ok ? (value ? 1 : 0) : -1, expected) << "'" << text << "'";
    }
}

// The timing can finish after the component is destroyed, so the function that saves the answer
// must not depend on it. 30 against 60 is 0.5, which selects IPHONE5.
TEST_F(QualityFixture, TheStoredAnswerIsStillWrittenAfterTheComponentIsGone)
{
    test::LogCapture log;
    Create();
    world.DestroyImmediate(&quality->GetGameObject());
    TimeFrames(30.0f);
    EXPECT_EQ(D::Device(), D::IPHONE5);
    EXPECT_EQ(SettingsStore::Current().GetInt(Q::EQUIVALENT_DEVICE_KEY, -1), D::IPHONE5);
}

} // namespace
} // namespace tw
