/*
 * Checks the small UI components and helpers one by one: flipbook, spinner, layout modifiers,
 * background image, cached position, pixel rectangles and pivot fixup. The fixture builds one
 * widget on a 1280 x 720 canvas and prepares three sprites of different widths, while some tests
 * build further objects from their own descriptions. Time-driven components are advanced with
 * hand-picked frame lengths; the others act on creation or on a direct call. Expected values
 * follow from the authored numbers, so changing the canvas or sprite sizes means recomputing them.
 */
#include "platform/device/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "support/LogCapture.h"
#include "ui/BackgroundImage.h"
#include "ui/Flipbook.h"
#include "ui/ProgressSpinner.h"
#include "ui/SizeLayoutModifier.h"
#include "ui/SpriteSheetPivotFixup.h"
#include "ui/UICachePosition.h"
#include "ui/UIExtensions.h"
#include "ui/UITestWorld.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

constexpr const char* CANVAS = R"({ "objects": [
  { "id": 1, "name": "UI",
    "components": [ { "type": "Canvas" },
      { "id": 2, "type": "CanvasScaler", "fields": { "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 1 } } ],
    "children": [
      { "name": "Widget",
        "components": [ { "type": "RectTransform", "fields": { "m_anchoredPosition": [100, -50], "m_sizeDelta": [200, 80] } },
                        { "type": "Image" } ] } ] }
]})";

class WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(ui.Build(CANVAS, "UI"), nullptr);
        widget = ui.world.Find("Widget");
        rect = widget->GetComponent<RectTransform>();
        image = widget->GetComponent<Image>();
        scaler = ui.world.Find("UI")->GetComponent<CanvasScaler>();
        // One frame lays the canvas out, so that sizes and positions read by the tests are
        // resolved.
        ui.world.Step(test::UITestWorld::FRAME);
        for (int i = 0; i < 3; ++i)
        {
            sprites[i].name = "Frame" + std::to_string(i);
            // The widths are 40, 50 and 60 at a height of 20, so each sprite has its own aspect.
            // The pivot is in pixels, not a fraction of the size.
            sprites[i].rect = Rect(0, 0, 40.0f + 10.0f * static_cast<float>(i), 20);
            sprites[i].pivot = {10, 5};
        }
    }

    test::LogCapture log;
    test::UITestWorld ui;
    GameObject* widget = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    CanvasScaler* scaler = nullptr;
    Sprite sprites[3];
};

TEST_F(WidgetTest, AFlipbookStepsAtMostOneSpritePerFrameAndLoops)
{
    ASSERT_NE(ui.Build(R"({ "objects": [ { "name": "Book", "components": [ { "type": "Image" },
        { "type": "Flipbook", "fields": { "m_sprites": ["A", "B", "C"] } } ] } ] })",
                       "Book"),
              nullptr);
    Flipbook* book = ui.world.Find("Book")->GetComponent<Flipbook>();
    // The description leaves this field out, so the value is the component's default.
    EXPECT_FLOAT_EQ(book->ImagesPerSecond, 24.0f);
    Image* bookImage = ui.world.Find("Book")->GetComponent<Image>();
    EXPECT_EQ(bookImage->GetSprite().Name(), "A") << "creation shows sprite 0";
    book->Play();
    // At 24 images per second 0.1 s is worth 2.4 sprites, yet one frame moves the index by one at
    // most.
    ui.world.Step(0.1f);
    EXPECT_EQ(book->Index(), 1) << "a 0.1 s frame at 24 images per second advances one sprite, not two";
    EXPECT_EQ(bookImage->GetSprite().Name(), "B");
    // Two more frames go from B to C and then wrap round to A.
    ui.world.Step(0.1f);
    ui.world.Step(0.1f);
    EXPECT_EQ(book->Index(), 0) << "after the last sprite comes the first";
    book->Stop();
    ui.world.Step(0.1f);
    EXPECT_EQ(book->Index(), 0);
    EXPECT_EQ(bookImage->GetSprite().Name(), "A") << "stopping keeps the sprite";
}

TEST_F(WidgetTest, AProgressSpinnerStepsTwelveTimesPerTurn)
{
    widget->AddComponent<ProgressSpinner>();
    // A twelfth of a turn is 30 degrees. The spinner turns by -30, which reads back as 330.
    ui.world.Step(0.1f);
    EXPECT_NEAR(widget->GetTransform().LocalEulerAngles().z, 330.0f, 1e-3f) << "one step of -30 degrees";
    ui.world.Step(0.05f);
    EXPECT_NEAR(widget->GetTransform().LocalEulerAngles().z, 330.0f, 1e-3f) << "no step before the period";
    // Together with the first step this makes twelve, and 12 x -30 is one full turn of -360
    // degrees.
    for (int i = 0; i < 11; ++i)
    {
        ui.world.Step(0.1f);
    }
    const float z = widget->GetTransform().LocalEulerAngles().z;
    // Rounding may leave the angle just above 0 or just below 360, so both sides are accepted.
    EXPECT_TRUE(z < 1e-2f || z > 360.0f - 1e-2f) << "a full turn after twelve steps, got " << z;
}

TEST_F(WidgetTest, ALayoutModifierPicksTheTabletLayoutOnTabletAspectsOnly)
{
    constexpr const char* MODIFIED = R"({ "objects": [ { "name": "Panel", "scale": [1, 1, 1],
        "components": [ { "type": "RectTransform", "fields": { "m_anchoredPosition": [10, 20], "m_sizeDelta": [300, 100] } },
          { "type": "SizeLayoutModifier", "fields": { "m_hasValidValues": true,
              "m_modifiedScale": [0.8, 0.8], "m_modifedAnchor": [0, 40], "m_modifiedSize": [360, 120],
              "m_defaultScale": [1, 1], "m_defaultAnchor": [10, 20], "m_defaultSize": [300, 100] } } ] } ] })";
    struct Case
    {
        int width, height;
        float scale, anchorY, sizeX;
    };
    // 2048 x 1536 is 4:3, about 1.33, and takes the modified values; 1280 x 720 is 16:9, about
    // 1.78, and takes the default ones.
    for (const Case& c : {Case{2048, 1536, 0.8f, 40.0f, 360.0f}, Case{1280, 720, 1.0f, 20.0f, 300.0f}})
    {
        // The size must be set before Build, as the modifier picks its layout when the panel is
        // created and no frame is stepped before the checks.
        Screen::SetSize(c.width, c.height);
        GameObject* panel = ui.Build(MODIFIED, "Panel");
        ASSERT_NE(panel, nullptr);
        const RectTransform* r = panel->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().z, 0.0f) << "both layouts set the z scale to 0";
        EXPECT_FLOAT_EQ(r->AnchoredPosition().y, c.anchorY);
        EXPECT_FLOAT_EQ(r->SizeDelta().x, c.sizeX);
        // Removed at once, because Build returns the first object of that name and the next pass
        // has to get its own panel.
        ui.world.DestroyImmediate(panel);
    }

    // A tablet size again, the case that would take the modified values, but this description
    // supplies none.
    Screen::SetSize(2048, 1536);
    GameObject* uncaptured = ui.Build(R"({ "objects": [ { "name": "Plain", "components": [
        { "type": "RectTransform", "fields": { "m_anchoredPosition": [10, 20] } }, { "type": "LayoutModifier" } ] } ] })",
                                      "Plain");
    EXPECT_FLOAT_EQ(uncaptured->GetTransform().LocalScale().x, 1.0f)
        << "values never captured are taken from the authored layout, so nothing collapses";
    EXPECT_FLOAT_EQ(uncaptured->GetComponent<RectTransform>()->AnchoredPosition().y, 20.0f);
}

TEST_F(WidgetTest, ABackgroundImageTakesItsParentsWidthAtTheSpritesAspect)
{
    BackgroundImage* background = widget->AddComponent<BackgroundImage>();
    background->SetOveriddeSprite(&sprites[1]); // 50 x 20
    EXPECT_FLOAT_EQ(rect->Width(), 200.0f) << "setting the sprite does not refresh";
    background->Refresh();
    // The parent is the canvas, 1280 wide. The sprite's aspect is 50 / 20 = 2.5, so the height
    // becomes 512.
    EXPECT_NEAR(rect->Width(), 1280.0f, 1e-2f);
    EXPECT_NEAR(rect->Height(), 1280.0f / 2.5f, 1e-2f);
}

TEST_F(WidgetTest, PositionsAndPixelRectsReadTheRectangleOnTheCanvas)
{
    // Canvas space has its origin at the canvas centre with y up, so the result equals the
    // authored anchored position.
    const Vector2 centre = UIExtensions::CanvasSpacePosition(*rect, *scaler);
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, -50.0f, 1e-3f);

    UICachePosition* cache = widget->AddComponent<UICachePosition>();
    // The widget stands at x = 100, so a cached 0 shows that the call stored nothing.
    cache->SavePosition();
    EXPECT_FLOAT_EQ(cache->CachedPosition().x, 0.0f) << "without a scaler nothing is stored";

    const Rect pixels = UIExtensions::CalculateScreenPixelRect(*rect, *scaler);
    // The left edge is the canvas centre plus the offset minus half the width: 640 + 100 - 100 =
    // 640.
    EXPECT_NEAR(pixels.x, 640.0f + 100.0f - 100.0f, 1e-2f);
    // The top edge lies 360 - 50 + 40 = 350 above the bottom; measured from the top, that is 720 -
    // 350 = 370.
    EXPECT_NEAR(pixels.y, 720.0f - (360.0f - 50.0f + 40.0f), 1e-2f) << "top-left origin";
    EXPECT_NEAR(pixels.width, 200.0f, 1e-2f);
    EXPECT_NEAR(pixels.height, 80.0f, 1e-2f);

    UIExtensions::SetAlpha(*image, 0.25f);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.25f);
    // The green channel keeps its 1, so SetAlpha leaves the colour itself alone.
    EXPECT_FLOAT_EQ(image->GetColor().g, 1.0f);
}

TEST_F(WidgetTest, ThePivotFixupMovesThePivotToTheSpritesOwn)
{
    image->SetSprite(&sprites[0]); // 40 x 20, pivot at (10, 5)
    SpriteSheetPivotFixup* fixup = widget->AddComponent<SpriteSheetPivotFixup>();
    fixup->FixupSpritePivot();
    // The pixel pivot becomes a fraction of the sprite's size: 10 / 40 = 0.25 across and 5 / 20 =
    // 0.25 up.
    EXPECT_FLOAT_EQ(rect->Pivot().x, 0.25f);
    EXPECT_FLOAT_EQ(rect->Pivot().y, 0.25f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "texture offset x=0 y=0"));
}

} // namespace
} // namespace tw
