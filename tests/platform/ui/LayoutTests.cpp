/*
 * Checks the arithmetic that turns anchors, pivots, offsets and scales into world rectangles, and
 * the canvas scaler's mapping of a reference resolution onto real screens. Rectangles are read
 * straight after a property is set, with no frame run in between, so the tests also require that
 * layout is up to date on demand. Expected values are in screen pixels unless a name or comment
 * says UI units, with y growing upwards.
 */
#include "UIFixture.h"

#include <cmath>

namespace tw::test
{
namespace
{

using LayoutTest = UIFixture;

// One row of the placement table. The rule text doubles as the element's name and as the failure
// message.
struct LayoutCase
{
    const char* rule;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // world rectangle in screen pixels, in a 400 x 300 parent at (100, 100)
};

TEST_F(LayoutTest, AnchorsPivotsAndOffsetsPlaceTheRectangleInItsParent)
{
    // The parent covers (100, 100)-(500, 400) of the 800 x 600 screen.
    RectTransform* parent = Element("Parent", nullptr, {0, 0}, {0, 0}, {100, 100}, {400, 300}, {0, 0});
    // On each axis the anchors pick a span of the parent, size is added to it, and position shifts
    // the pivot from its matching point in the span. In the stretched row 400 - 20 = 380 and 300 -
    // 40 = 260, centred, which gives (110, 120). In the last row the anchors span x = 200 to 400;
    // the pivot is at the left, so position 5 moves the edge to 205.
    const LayoutCase cases[] = {
        {"centred anchors keep the size; the pivot sits at the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         Rect(250, 225, 100, 50)},
        {"the anchored position moves the pivot from the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {20, -10},
         {100, 50},
         Rect(270, 215, 100, 50)},
        {"a bottom-left pivot puts the rectangle's corner at the anchor",
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {40, 30},
         Rect(100, 100, 40, 30)},
        {"a top-right anchor and pivot hang the rectangle from the corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {40, 30},
         Rect(450, 360, 40, 30)},
        {"stretched anchors follow the parent; sizeDelta is what is left over",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         Rect(110, 120, 380, 260)},
        {"stretching along one axis only",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 20},
         Rect(100, 240, 400, 20)},
        {"anchors apart and a pivot off centre: the position offsets the pivot's point between them",
         {0.25f, 0},
         {0.75f, 1},
         {0, 1},
         {5, 0},
         {0, 0},
         Rect(205, 100, 200, 300)},
    };
    for (const LayoutCase& c : cases)
    {
        RectTransform* r =
            Element(c.rule, &parent->GetGameObject(), c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        const Rect w = r->WorldRect();
        EXPECT_NEAR(w.x, c.expected.x, 1e-3f) << c.rule;
        EXPECT_NEAR(w.y, c.expected.y, 1e-3f) << c.rule;
        EXPECT_NEAR(w.width, c.expected.width, 1e-3f) << c.rule;
        EXPECT_NEAR(w.height, c.expected.height, 1e-3f) << c.rule;
    }
}

TEST_F(LayoutTest, OffsetsMoveOneEdgeAndSetPivotKeepsTheRectangleInPlace)
{
    RectTransform* r = Element("Panel", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    // On the 800 x 600 screen the maximum corner is (800 - 30, 600 - 40) = (770, 560).
    EXPECT_EQ(r->WorldRect(), Rect::MinMax(10, 20, 770, 560)) << "each offset moves only its own edges";
    EXPECT_EQ(r->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(r->OffsetMax(), Vector2(-30, -40));
    const Rect before = r->WorldRect();
    r->SetPivot({0, 1});
    EXPECT_EQ(r->WorldRect(), before) << "SetPivot moves the pivot, not the rectangle";
    // The anchors still span the 800 wide canvas, so a width of 100 means a sizeDelta of -700 on
    // this axis; passing 100 as sizeDelta would give 900.
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(r->Width(), 100);
}

TEST_F(LayoutTest, ParentsAndTheirTransformsCarryChildren)
{
    RectTransform* parent = Element("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    RectTransform* child = Element("Child", &parent->GetGameObject(), {1, 1}, {1, 1}, {0, 0}, {20, 20});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    // The parent's pivot is at (400, 300). Its half size (100, 50) doubles to (200, 100), so its
    // top-right corner is at (600, 400), and the child, doubled to 40 x 40, is centred there.
    EXPECT_EQ(child->WorldRect(), Rect(580, 380, 40, 40))
        << "a parent's scale grows its children about its pivot";
    parent->SetSizeDelta({100, 100});
    EXPECT_EQ(child->WorldRect(), Rect(480, 380, 40, 40)) << "children follow a parent's new size at once";
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    // Before the turn the child's bottom-left corner is at (80, 80) from the parent's pivot.
    // Ninety degrees counter-clockwise takes that to (-80, 80), which is (320, 380) on screen.
    // Corner 0 stays the child's own bottom-left, though it no longer is the lowest left point on
    // screen.
    EXPECT_NEAR(corners[0].x, 320.0f, 1e-3f) << "rotation turns children about the parent's pivot";
    EXPECT_NEAR(corners[0].y, 380.0f, 1e-3f);
}

// One device and match setting. A match of 0 scales by width, 1 by height, and values between
// blend the two.
struct ScalerCase
{
    const char* device;
    int width, height;
    float match;
    float expectedScale;
    float expectedWidth; // canvas rectangle, UI units
};

TEST_F(LayoutTest, ScalerMapsTheReferenceResolutionOntoPhonesTabletsAndDesktops)
{
    auto* scaler = m_canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1920, 1080});
    // The halfway row takes the geometric mean of both ratios: about 1.319 by width and 1.083 by
    // height give 1.195, which leaves a canvas about 2118 units wide.
    const ScalerCase cases[] = {
        {"desktop 1280x720 matches either way", 1280, 720, 0.0f, 2.0f / 3.0f, 1920},
        {"desktop 1280x720 by height", 1280, 720, 1.0f, 2.0f / 3.0f, 1920},
        {"tablet 2048x1536 by width", 2048, 1536, 0.0f, 2048.0f / 1920.0f, 1920},
        {"tablet 2048x1536 by height is wider than the reference", 2048, 1536, 1.0f, 1536.0f / 1080.0f,
         2048.0f / (1536.0f / 1080.0f)},
        {"wide phone 2532x1170 by height", 2532, 1170, 1.0f, 1170.0f / 1080.0f,
         2532.0f / (1170.0f / 1080.0f)},
        {"wide phone halfway blends in log space", 2532, 1170, 0.5f,
         std::sqrt((2532.0f / 1920.0f) * (1170.0f / 1080.0f)),
         2532.0f / std::sqrt((2532.0f / 1920.0f) * (1170.0f / 1080.0f))},
    };
    for (const ScalerCase& c : cases)
    {
        Screen::SetSize(c.width, c.height);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(m_canvas->ScaleFactor(), c.expectedScale, 1e-4f) << c.device;
        EXPECT_NEAR(scaler->RectWidth(), c.expectedWidth, 1e-2f) << c.device;
        const RectTransform* root = m_canvas->GetRectTransform();
        EXPECT_NEAR(root->WorldRect().width, static_cast<float>(c.width), 1e-2f)
            << c.device << ": the canvas covers the screen";
        // Canvas space and screen pixels convert both ways through the centre.
        const Vector2 screen{static_cast<float>(c.width) * 0.25f, static_cast<float>(c.height) * 0.75f};
        const Vector2 canvas = m_canvas->ScreenToCanvasPoint(screen);
        // Canvas points count from the centre, so a quarter of the way across the screen is a
        // quarter of its width left of zero. At 1280 that is -320 pixels, or -480 units at a scale
        // of 2/3.
        EXPECT_NEAR(canvas.x, -static_cast<float>(c.width) * 0.25f / c.expectedScale, 1e-2f) << c.device;
        const Vector2 back = m_canvas->CanvasToScreenPoint(canvas);
        EXPECT_NEAR(back.x, screen.x, 1e-3f) << c.device;
        EXPECT_NEAR(back.y, screen.y, 1e-3f) << c.device;
    }
}

TEST_F(LayoutTest, AnInsetScaledRootKeepsItsChildrenInsideTheSafeArea)
{
    // A safe-area root as the game builds one: the canvas's size, scaled by s and moved to the
    // safe area's centre. Its children anchored to its corners land on the safe area's corners.
    auto* scaler = m_canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1.0f);
    for (const bool inset : {false, true})
    {
        Screen::SetSize(2532, 1170);
        const Rect safe = inset ? Rect(132, 63, 2268, 1107) : Rect(0, 0, 2532, 1170);
        const float scale = m_canvas->ScaleFactor();
        const Vector2 canvasSize = Vector2(2532, 1170) / scale;
        // The root shrinks by the ratio of heights, 1107 / 1170 or about 0.946 for the inset, and
        // by exactly 1 on a full screen.
        const float s = safe.height / 1170.0f;
        // The position turns the safe area's centre from pixels into units from the canvas centre.
        // Dividing the size by s cancels the local scale set below, so the root covers the safe
        // area exactly: 1107 pixels high becomes 1080 units before scaling.
        RectTransform* root = Element(inset ? "Inset" : "Full", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {(safe.x + safe.width / 2) / 2532 * canvasSize.x - canvasSize.x / 2,
                                       (safe.y + safe.height / 2) / 1170 * canvasSize.y - canvasSize.y / 2},
                                      {safe.width / scale / s, safe.height / scale / s});
        root->GetTransform().SetLocalScale({s, s, s});
        // Anchor and pivot both sit in the top-right corner, so this element's maximum corner is
        // the root's own, whatever the scale.
        RectTransform* corner =
            Element("TopRight", &root->GetGameObject(), {1, 1}, {1, 1}, {0, 0}, {10, 10}, {1, 1});
        const Rect w = corner->WorldRect();
        EXPECT_NEAR(w.XMax(), safe.XMax(), 0.05f) << (inset ? "inset" : "full screen");
        EXPECT_NEAR(w.YMax(), safe.YMax(), 0.05f) << (inset ? "inset" : "full screen");
    }
}

} // namespace
} // namespace tw::test
