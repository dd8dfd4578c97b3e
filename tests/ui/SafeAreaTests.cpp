/*
 * Checks how the safe-area root and the background that ignores it are laid out for different
 * screens. Each test sets the screen size, and a safe area where it matters, before building the
 * canvas, because the frame stepped afterwards does the layout from those values. Results are read
 * in canvas units from the rect transforms and in pixels from their world rects. Screen settings
 * are static and outlive a test's world, so tests that override the safe area clear it when they
 * end.
 */
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "ui/UISafeAreaIgnoreRoot.h"
#include "ui/UISafeAreaRoot.h"
#include "ui/UITestWorld.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

// A canvas matched on height, the safe-area root, and a full-screen background that ignores it.
constexpr const char* CANVAS = R"({ "objects": [
  { "id": 1, "name": "UI",
    "components": [ { "type": "Canvas" },
      { "type": "CanvasScaler", "fields": { "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 1 } } ],
    "children": [
      { "name": "SafeArea", "components": [ { "type": "RectTransform" }, { "type": "UISafeAreaRoot" } ],
        "children": [
          { "name": "Background",
            "components": [ { "type": "RectTransform", "fields": { "m_anchoredPosition": [5, 7], "m_sizeDelta": [300, 200] } },
                            { "type": "UISafeAreaIgnoreRoot" } ] } ] } ] }
]})";

class SafeAreaTest : public ::testing::Test
{
protected:
    // A safe-area override must be set before this call, since the frame at its end already lays
    // the canvas out.
    void Build(int width, int height)
    {
        Screen::SetSize(width, height);
        ASSERT_NE(ui.Build(CANVAS, "UI"), nullptr);
        canvas = ui.world.Find("UI")->GetComponent<RectTransform>();
        root = ui.world.Find("SafeArea")->GetComponent<RectTransform>();
        background = ui.world.Find("Background")->GetComponent<RectTransform>();
        ui.world.Step(test::UITestWorld::FRAME);
    }

    // The tolerance is a twentieth of a pixel, room for float rounding through the nested scales.
    static void ExpectRect(const Rect& actual, const Rect& expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
        EXPECT_NEAR(actual.width, expected.width, 0.05f) << what;
        EXPECT_NEAR(actual.height, expected.height, 0.05f) << what;
    }

    test::LogCapture log;
    test::UITestWorld ui;
    RectTransform* canvas = nullptr;
    RectTransform* root = nullptr;
    RectTransform* background = nullptr;
};

TEST(SafeArea, BelowAVeryWideAspectTheRootCoversTheCanvasExactly)
{
    test::LogCapture log;
    struct Case
    {
        int width, height;
        const char* device;
    };
    for (const Case& c : {Case{1280, 720, "16:9 phone or desktop"}, Case{2048, 1536, "4:3 tablet"},
                          Case{960, 640, "3:2 phone"}})
    {
        // Made inside the loop, so each device gets a newly built canvas and nothing laid out for
        // the previous size carries over.
        test::UITestWorld fresh;
        Screen::SetSize(c.width, c.height);
        // A cut-out that only a very wide phone honours.
        Screen::SetSafeAreaOverride(
            Rect(100, 0, static_cast<float>(c.width) - 200, static_cast<float>(c.height)));
        fresh.Build(CANVAS, "UI");
        fresh.world.Step(test::UITestWorld::FRAME);
        const RectTransform* r = fresh.world.Find("SafeArea")->GetComponent<RectTransform>();
        const RectTransform* cv = fresh.world.Find("UI")->GetComponent<RectTransform>();
        const RectTransform* bg = fresh.world.Find("Background")->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(r->GetTransform().LocalScale().x, 1.0f) << c.device;
        EXPECT_FLOAT_EQ(r->AnchoredPosition().x, 0.0f) << c.device;
        // Canvas units, not pixels: matched on height, the 2048 x 1536 tablet has a canvas of 960
        // x 720, and the scale of 1536 / 720 brings it back to the pixels checked below.
        EXPECT_FLOAT_EQ(r->SizeDelta().x, cv->Width()) << c.device;
        EXPECT_FLOAT_EQ(r->SizeDelta().y, cv->Height()) << c.device;
        const Rect world = r->WorldRect();
        EXPECT_NEAR(world.width, static_cast<float>(c.width), 0.05f) << c.device;
        EXPECT_NEAR(world.height, static_cast<float>(c.height), 0.05f) << c.device;
        // 5 and 300 are the values written in the JSON, so the ignore root has nothing to undo
        // when the root is not inset.
        EXPECT_FLOAT_EQ(bg->AnchoredPosition().x, 5.0f) << c.device << ": ignore roots stay as authored";
        EXPECT_FLOAT_EQ(bg->SizeDelta().x, 300.0f) << c.device;
        Screen::SetSafeAreaOverride(std::nullopt);
    }
}

TEST_F(SafeAreaTest, OnAVeryWidePhoneTheRootFillsTheSafeAreaAndTheIgnoreRootTheScreen)
{
    // 2436 x 1125 with a safe area a fifth shorter, off centre.
    Screen::SetSafeAreaOverride(Rect(200, 0, 2100, 900));
    Build(2436, 1125);
    // 900 of 1125 pixels is 0.8. The canvas scale is 1125 / 720 = 1.5625, so one unit inside the
    // root covers 1.25 pixels and its 720 units of height fill the 900.
    EXPECT_NEAR(root->GetTransform().LocalScale().x, 0.8f, 1e-5f)
        << "matched on height: the safe area's share";
    ExpectRect(root->WorldRect(), Rect(200, 0, 2100, 900), "the root covers the safe area in pixels");
    EXPECT_NEAR(background->GetTransform().LocalScale().x, 1.25f, 1e-4f);
    // The background is a child of the root, so it must undo both scale and offset: 1 / 0.8 =
    // 1.25, and a shift of -1.25 times the root's offset, once scaled by 0.8, cancels that offset
    // exactly.
    EXPECT_NEAR(background->AnchoredPosition().x, -1.25f * root->AnchoredPosition().x, 1e-3f);
    EXPECT_NEAR(background->AnchoredPosition().y, -1.25f * root->AnchoredPosition().y, 1e-3f);
    // Keeps the y check above from passing as 0 = 0: the safe area's middle is at 450 pixels and
    // the screen's at 562.5.
    EXPECT_NE(root->AnchoredPosition().y, 0.0f);
    ExpectRect(background->WorldRect(), Rect(0, 0, 2436, 1125), "the ignore root covers the whole screen");
    EXPECT_EQ(log.Errors(), 0);
    Screen::SetSafeAreaOverride(std::nullopt);
}

TEST_F(SafeAreaTest, AResizedWindowIsLaidOutAgain)
{
    Build(1280, 720);
    Screen::SetSize(1600, 900);
    // Two frames are allowed, so a layout that follows the resize one frame late still passes. The
    // aspect stays 16:9, and only the scale changes, from 1 to 900 / 720 = 1.25.
    ui.world.Step(test::UITestWorld::FRAME);
    ui.world.Step(test::UITestWorld::FRAME);
    ExpectRect(root->WorldRect(), Rect(0, 0, 1600, 900), "after the resize");
}

TEST_F(SafeAreaTest, StructuralErrorsAreLoggedWithTheirTexts)
{
    // Loose has neither a RectTransform nor a canvas above it, and as the one safe-area root here
    // it must log both of the first two errors. Orphan has a RectTransform but no safe-area root
    // above it, which gives the third.
    ASSERT_NE(ui.Build(R"({ "objects": [
      { "name": "Loose", "components": [ { "type": "UISafeAreaRoot" } ],
        "children": [ { "name": "Stray", "components": [ { "type": "RectTransform" } ] } ] },
      { "name": "Orphan", "components": [ { "type": "RectTransform" }, { "type": "UISafeAreaIgnoreRoot" } ] } ]})",
                       "Loose"),
              nullptr);
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Safe Area script can only be applied to ui objects"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Safe Area object must be the direct child of a ui canvas"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Safe Area Ignore Root must be a below a safe area root in the heirarchy"));
}

} // namespace
} // namespace tw
