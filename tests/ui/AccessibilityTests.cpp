// The accessibility switches: how far the UI scale may go on a screen, and what reduced motion
// makes of the transitions.
#include "platform/device/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/AccessibilitySettings.h"
#include "ui/AlphaTransition.h"
#include "ui/CanvasUIScale.h"
#include "ui/MoveTransition.h"
#include "ui/ScaleTransition.h"
#include "ui/UITestWorld.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

// Every test starts from an empty in-memory store: defaults everywhere.
class AccessibilityTest : public ::testing::Test
{
protected:
    // The settings are read through one current store for the whole process, so it is replaced on
    // both sides of each test. A scale or a reduced motion left behind would change the results of
    // other tests.
    void SetUp() override { SettingsStore::Install(nullptr); }
    void TearDown() override { SettingsStore::Install(nullptr); }
};

// The result is the smallest of the chosen scale, width / 480 and height / 720, but at least 1.
// For 150 % on a height of 900 that is 900 / 720 = 1.25; for a width of 470 the quotient is below
// 1, so 1 holds.
TEST_F(AccessibilityTest, TheUIScaleGrowsOnlyAsFarAsTheCanvasHasRoom)
{
    struct Case
    {
        int percent;
        float width, height; // the canvas at 100 %, in units
        float expected;
        const char* rule;
    };
    // 137 lies 12 from 125 and 13 from 150, so it snaps down. The row with 499 units is the canvas
    // that a 390 x 844 screen gives, which the last test reaches through a real scaler.
    const Case cases[] = {
        {100, 1920, 1080, 1.0f, "100 % leaves the canvas alone"},
        {125, 1920, 1080, 1.25f, "a desktop has room for 125 %"},
        {150, 1920, 1080, 1.5f, "and for 150 %: 720 units of height remain"},
        {150, 1440, 1080, 1.5f, "a 4:3 tablet too"},
        {150, 1920, 900, 1.25f, "a short canvas stops where 720 units of height remain"},
        {150, 499, 1080, 499.0f / 480.0f, "a phone held upright stops at 480 units of width"},
        {125, 470, 1080, 1.0f, "a canvas narrower than the minimum is never shrunk"},
        {137, 1920, 1080, 1.25f, "a stored value between the choices snaps to the nearest"},
        {9000, 1920, 1080, 1.5f, "a damaged large value reads as the largest choice"},
        {-5, 1920, 1080, 1.0f, "a damaged small value reads as 100 %"},
        {150, 0, 0, 1.0f, "no canvas yet: no scale"},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(AccessibilitySettings::EffectiveUIScale(c.percent, c.width, c.height), c.expected, 1e-4f)
            << c.rule;
    }
}

TEST_F(AccessibilityTest, SettersStoreAtOnceAndTellTheListeners)
{
    int changes = 0;
    const ScopedConnection connection = AccessibilitySettings::OnChanged().Subscribe([&] { ++changes; });
    // The setter stores the nearest choice and not the value it was given: 140 is 10 from 150 and
    // 15 from 125.
    AccessibilitySettings::SetUIScalePercent(140);
    AccessibilitySettings::SetReduceMotion(true);
    AccessibilitySettings::SetHighContrast(true);
    AccessibilitySettings::SetHighContrast(true);
    EXPECT_EQ(SettingsStore::Current().GetInt(AccessibilitySettings::UI_SCALE_KEY), 150);
    EXPECT_EQ(SettingsStore::Current().GetInt(AccessibilitySettings::REDUCE_MOTION_KEY), 1);
    EXPECT_EQ(changes, 3) << "setting a value it already holds tells nobody";
    EXPECT_FALSE(SettingsStore::Current().HasUnsavedChanges()) << "each change is saved at once";
    // The store is emptied behind the setters' backs. The getters must read it each time, because
    // a remembered value would still say 150.
    SettingsStore::Current().DeleteAll();
    EXPECT_EQ(AccessibilitySettings::UIScalePercent(), 100) << "a progress reset brings the defaults back";
    EXPECT_FALSE(AccessibilitySettings::ReduceMotion());
}

TEST_F(AccessibilityTest, ReducedMotionTurnsMovementsIntoCutsAndShortensFades)
{
    struct Case
    {
        bool reduce;
        float seconds;
        float motion, fade, delay;
    };
    const Case cases[] = {
        {false, 1.0f, 1.0f, 1.0f, 1.0f},
        {true, 1.0f, 0.0f, AccessibilitySettings::REDUCED_FADE_DURATION,
         AccessibilitySettings::REDUCED_FADE_DURATION},
        {true, 0.1f, 0.0f, 0.1f, 0.1f},
    };
    for (const Case& c : cases)
    {
        AccessibilitySettings::SetReduceMotion(c.reduce);
        EXPECT_FLOAT_EQ(AccessibilitySettings::MotionDuration(c.seconds), c.motion)
            << c.reduce << " " << c.seconds;
        EXPECT_FLOAT_EQ(AccessibilitySettings::FadeDuration(c.seconds), c.fade)
            << c.reduce << " " << c.seconds;
        EXPECT_FLOAT_EQ(AccessibilitySettings::MotionDelay(c.seconds), c.delay)
            << c.reduce << " " << c.seconds;
    }
}

// With the match at 1 the height decides: the canvas is 1080 units tall on any screen, and its
// width follows the screen's shape. For 390 x 844 that is 1080 * 390 / 844, about 499 units.
constexpr const char* CANVAS = R"({ "objects": [
  { "id": 1, "name": "Canvas",
    "components": [ { "type": "Canvas" },
      { "type": "CanvasScaler", "fields": { "m_referenceResolution": [1920, 1080], "m_matchWidthOrHeight": 1 } },
      { "type": "CanvasUIScale" } ],
    "children": [
      { "name": "Element", "scale": [1, 1, 1],
        "components": [ { "type": "RectTransform", "fields": { "m_anchoredPosition": [-300, 100], "m_sizeDelta": [100, 50] } },
                        { "type": "Image" } ] } ] }
]})";

TEST_F(AccessibilityTest, TheTransitionsOfAScreenFollowReducedMotion)
{
    test::UITestWorld ui;
    ASSERT_NE(ui.Build(CANVAS, "Canvas"), nullptr);
    GameObject* element = ui.world.Find("Element");
    auto* rect = element->GetComponent<RectTransform>();
    auto* image = element->GetComponent<Image>();
    ui.world.Step(test::UITestWorld::FRAME);

    MoveTransition move(*rect, 400.0f, 0.0f, false);
    ScaleTransition scale(*rect, 0.0f);
    AlphaTransition fade(*image, -1.0f);
    // The transitions exist already when the switch is set, so they have to ask for it when a move
    // starts and not when they are made.
    AccessibilitySettings::SetReduceMotion(true);
    int arrived = 0;
    move.MoveOut(
        1.0f, 0.0f, [&] { ++arrived; }, Ease::OutQuad);
    scale.MoveOut(
        1.0f, 0.0f, [&] { ++arrived; }, Ease::OutQuad);
    fade.MoveOut(
        1.0f, 0.0f, [&] { ++arrived; }, Ease::Linear);
    // Two frames are enough for a cut but not for a fade. The element starts at -300 and is moved
    // by 400, which gives 100.
    ui.Run(2.0f * test::UITestWorld::FRAME);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 100.0f) << "the movement is a cut";
    EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().x, 0.0f) << "so is the scaling";
    EXPECT_GT(image->Alpha(), 0.5f) << "the fade still fades";
    ui.Run(AccessibilitySettings::REDUCED_FADE_DURATION);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f) << "within the reduced fade's time";
    EXPECT_EQ(arrived, 3) << "every callback still runs";

    AccessibilitySettings::SetReduceMotion(false);
    // The way back covers 400 units in 1 s, from 100 to -300, so half of it ends at -100. The
    // tolerance of 10 units is 0.025 s of travel and allows for the rounding to whole frames.
    move.MoveIn(1.0f, 0.0f, nullptr, Ease::Linear);
    ui.Run(0.5f);
    EXPECT_NEAR(rect->AnchoredPosition().x, -100.0f, 10.0f) << "switched off, movements travel again";
}

// The same canvas goes through a change of the setting, a change of the screen and the setting
// back again. Frames run after each change, so that the scale and then the layout can follow.
TEST_F(AccessibilityTest, TheCanvasFollowsTheUIScaleWithoutARestart)
{
    test::UITestWorld ui;
    Screen::SetSize(1280, 720);
    GameObject* canvas = ui.Build(CANVAS, "Canvas");
    ASSERT_NE(canvas, nullptr);
    const auto* scaler = canvas->GetComponent<CanvasScaler>();
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_NEAR(scaler->RectHeight(), 1080.0f, 0.5f);

    AccessibilitySettings::SetUIScalePercent(150);
    ui.Run(2.0f * test::UITestWorld::FRAME);
    // 1080 / 1.5 = 720, which is also the least height allowed, so the full 150 % just fits.
    EXPECT_NEAR(scaler->RectHeight(), 720.0f, 0.5f) << "the canvas has 1.5 times fewer units";
    EXPECT_NEAR(canvas->GetComponent<CanvasUIScale>()->AppliedScale(), 1.5f, 1e-4f);

    // The setting is still 150 %, but the upright screen has only about 499 units of width. The
    // scale falls to 499 / 480, about 1.04, by the change of screen alone.
    Screen::SetSize(390, 844);
    ui.Run(2.0f * test::UITestWorld::FRAME);
    EXPECT_NEAR(scaler->RectWidth(), 480.0f, 0.5f) << "upright on a phone it keeps 480 units of width";

    AccessibilitySettings::SetUIScalePercent(100);
    ui.Run(2.0f * test::UITestWorld::FRAME);
    EXPECT_NEAR(scaler->RectHeight(), 1080.0f, 0.5f) << "and goes back to the authored size";
}

} // namespace
} // namespace tw
