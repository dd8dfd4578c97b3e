/*
 * Checks the UI by its pixels: each test puts a few elements on a canvas, renders them offscreen
 * and samples colours at chosen points. Element() takes a rectangle in screen pixels measured from
 * the bottom left, Draw() lays out and renders, and Near() compares a sample with the colour
 * wanted. The UI system is not added to the world as a system, so the tests never step a frame; a
 * change to an element or to the focus shows only in the next Draw(). Coordinates ending in .5 are
 * pixel centres, used where a test tells one pixel from its neighbour.
 */
#include "UIFixture.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"

namespace tw::test
{
namespace
{

// The UI drawn by the GL backend on the offscreen driver, over a black camera.
class UIRenderTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the renderer handed to the UI system below belongs
        // to it.
        RenderFixture::SetUp();
        Screen::SetSize(WIDTH, HEIGHT);
        m_world = std::make_unique<World>();
        m_world->MakeCurrent();
        m_ui = std::make_unique<UISystem>();
        m_ui->SetRenderer(m_renderer.get());
        m_canvas = m_world->CreateObject("Canvas")->AddComponent<Canvas>();
        UIFixture::InstallTestAtlas();
    }
    void TearDown() override
    {
        // Objects go first, while the UI system and the world they live in still exist. The base
        // fixture goes last, since the UI system holds a raw pointer to its renderer.
        m_world->DestroyAllObjects();
        m_ui.reset();
        m_world.reset();
        Screen::Reset();
        SpriteAtlas::ReplaceShared(nullptr);
        RenderFixture::TearDown();
    }
    RectTransform* Element(const std::string& name, Rect screen, GameObject* parent = nullptr)
    {
        GameObject* go = m_world->CreateObject(name);
        go->GetTransform().SetParent(&(parent ? parent : &m_canvas->GetGameObject())->GetTransform(), false);
        auto* r = go->AddComponent<RectTransform>();
        // With anchors and pivot at zero, the size delta is the plain size and the anchored
        // position is the offset between the two bottom-left corners. A screen rectangle then
        // converts by subtraction: Inner at (150, 0) under Outer at (100, 60) gets (50, -60).
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivotRaw({0, 0});
        r->SetSizeDelta(screen.Size());
        // Children of other elements are placed from their parent's bottom-left corner.
        const RectTransform* p = r->ParentRectTransform();
        // The parent's rectangle is read now, so a parent must be placed before its children.
        // Direct children of the canvas subtract nothing.
        const Rect pr = p && parent ? p->WorldRect() : Rect{};
        r->SetAnchoredPosition(screen.Min() - pr.Min());
        return r;
    }
    PixelBuffer Draw(const std::string& name)
    {
        // Build() has to run before the shot, because the callback passes the renderer the address
        // of the draw data it fills.
        m_ui->Build(*m_world);
        return Shot(name,
                    [&](Renderer& r)
                    {
                        r.SetUIDrawData(&m_ui->DrawData());
                        r.AddCamera(FrontCamera());
                    });
    }
    // Compares red, green and blue separately and ignores alpha. The default tolerance is about 20
    // of 255 levels, enough for blending and rounding but far less than the gap between the test
    // atlas's pure colours.
    static bool Near(const Color& c, const Color& want, float tolerance = 0.08f)
    {
        return std::fabs(c.r - want.r) < tolerance && std::fabs(c.g - want.g) < tolerance &&
               std::fabs(c.b - want.b) < tolerance;
    }

    std::unique_ptr<World> m_world;
    std::unique_ptr<UISystem> m_ui;
    Canvas* m_canvas = nullptr;
};

// The test sprite has red corners, blue edges and a green centre, so a sample's colour tells which
// of the nine patches covers it. At scale 2 the corner is 16 units: (34.5, 34.5) must still be red
// and (37.5, 37.5) already green.
TEST_F(UIRenderTest, NinePatchCornersKeepTheirSizeWhileEdgesAndCentreStretch)
{
    for (const float scale : {1.0f, 2.0f})
    {
        m_canvas->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
        RectTransform* big = Element("Big", {20, 20, 200, 100});
        auto* image = big->GetGameObject().AddComponent<Image>();
        image->SetSprite(SpriteRef(SpriteAtlas::Shared().Find("Nine")));
        image->SetType(Image::Type::Sliced);
        image->SetPixelsPerUnitMultiplier(1.0f / scale); // corners of 8 * scale units
        // Two 8-unit corners need 16 units but the image has 12, so they must shrink to 6 each and
        // meet at 266. The samples below take a pixel just past that meeting point and the image's
        // last pixel.
        RectTransform* small = Element("Small", {260, 20, 12, 12});
        auto* tiny = small->GetGameObject().AddComponent<Image>();
        tiny->SetSprite(SpriteRef(SpriteAtlas::Shared().Find("Nine")));
        tiny->SetType(Image::Type::Sliced);
        const PixelBuffer p = Draw(scale == 1.0f ? "nine_patch" : "nine_patch_scaled");
        const float corner = 8.0f * scale;
        EXPECT_TRUE(Near(AtScreen(p, 20 + corner - 1.5f, 20 + corner - 1.5f), Color::Red()))
            << "the corner reaches its border size, scale " << scale;
        EXPECT_TRUE(Near(AtScreen(p, 20 + corner + 1.5f, 20 + corner + 1.5f), Color::Green()))
            << "and no further: the centre starts there, scale " << scale;
        EXPECT_TRUE(Near(AtScreen(p, 218.5f, 118.5f), Color::Red())) << "the far corner is a corner too";
        EXPECT_TRUE(Near(AtScreen(p, 120, 20 + corner * 0.5f), Color::Blue())) << "the bottom edge stretches";
        EXPECT_TRUE(Near(AtScreen(p, 20 + corner * 0.5f, 70), Color::Blue())) << "the left edge stretches";
        EXPECT_TRUE(Near(AtScreen(p, 120, 70), Color::Green()));
        EXPECT_TRUE(Near(AtScreen(p, 271.5f, 31.5f), Color::Red()))
            << "corners larger than the image shrink to meet: no edge or centre shows";
        EXPECT_TRUE(Near(AtScreen(p, 266.5f, 26.5f), Color::Red()));
        // Both images go before the next pass, which creates new ones at the same places;
        // leftovers from scale 1 would mix with the samples for scale 2.
        m_world->Destroy(&big->GetGameObject());
        m_world->Destroy(&small->GetGameObject());
    }
}

// Outer covers x 100 to 200 and y 60 to 160, Inner x 150 to 350 and y 0 to 120, so only x 150 to
// 200 and y 60 to 120 may show. Two sides of that area come from each mask. The fill is larger
// than the area on every side, and each edge is sampled half a pixel inside and half a pixel
// outside.
TEST_F(UIRenderTest, MasksClipOnWholePixelEdgesAndNest)
{
    RectTransform* outer = Element("Outer", {100, 60, 100, 100});
    outer->GetGameObject().AddComponent<RectMask>();
    RectTransform* inner = Element("Inner", {150, 0, 200, 120}, &outer->GetGameObject());
    inner->GetGameObject().AddComponent<RectMask>();
    RectTransform* fill = Element("Fill", {0, 0, 320, 240}, &inner->GetGameObject());
    UIFixture::Solid(fill);
    const PixelBuffer p = Draw("clip_edges");
    EXPECT_TRUE(Near(AtScreen(p, 150.5f, 100), Color::White())) << "first column inside both masks";
    EXPECT_TRUE(Near(AtScreen(p, 149.5f, 100), Color::Black())) << "the inner mask's left edge";
    EXPECT_TRUE(Near(AtScreen(p, 199.5f, 100), Color::White()));
    EXPECT_TRUE(Near(AtScreen(p, 200.5f, 100), Color::Black())) << "the outer mask's right edge";
    EXPECT_TRUE(Near(AtScreen(p, 175, 60.5f), Color::White()));
    EXPECT_TRUE(Near(AtScreen(p, 175, 59.5f), Color::Black())) << "the outer mask's bottom edge";
    EXPECT_TRUE(Near(AtScreen(p, 175, 119.5f), Color::White()));
    EXPECT_TRUE(Near(AtScreen(p, 175, 120.5f), Color::Black())) << "the inner mask's top edge";
}

TEST_F(UIRenderTest, TextsInOneRowShareTheirBaselineWhateverTheirLetters)
{
    const char* strings[] = {"Hxg", "H", "Hy"};
    for (int i = 0; i < 3; ++i)
    {
        RectTransform* r = Element(strings[i], {20.0f + 100.0f * static_cast<float>(i), 60, 90, 100});
        auto* text = r->GetGameObject().AddComponent<Text>();
        text->SetText(strings[i]);
        text->SetFontSize(40);
        text->SetAlignment(TextHorizontalAlignment::Left, TextVerticalAlignment::Bottom);
    }
    const PixelBuffer p = Draw("text_baselines");
    // The lowest inked row under each text's first letter (an H, which sits on the baseline).
    int baselines[3];
    for (int i = 0; i < 3; ++i)
    {
        // -1 stands for no ink found. It ends the row scan when replaced, and fails the check
        // against 60 if it stays.
        baselines[i] = -1;
        for (int y = 0; y < HEIGHT && baselines[i] < 0; ++y)
        {
            // Only the first 20 columns are searched, to stay on the H: the tails of g and y reach
            // below the baseline and would be found first. Rows are scanned from the bottom of the
            // screen, so ink that falls below the box is caught too.
            for (int x = 20 + 100 * i; x < 20 + 100 * i + 20; ++x)
            {
                if (AtScreen(p, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f).r > 0.5f)
                {
                    baselines[i] = y;
                    break;
                }
            }
        }
        EXPECT_GE(baselines[i], 60) << strings[i] << " drew no ink inside its box";
    }
    EXPECT_EQ(baselines[0], baselines[1]) << "a descender does not move the baseline";
    EXPECT_EQ(baselines[2], baselines[1]);
    // "H" has no descender, yet it must sit more than four pixels above the box's bottom: the
    // space comes from the font's line, not from the letters present.
    EXPECT_GT(baselines[1], 60 + 4) << "bottom alignment leaves room for descenders below the baseline";
}

TEST_F(UIRenderTest, TheFocusRingShowsAroundTheFocusedButtonAfterNavigation)
{
    RectTransform* r = Element("Button", {100, 100, 100, 40});
    UIFixture::Solid(r);
    r->GetGameObject().AddComponent<Button>();
    // The middle of the ring's left side, counted outwards from the button's edge at x = 100: the
    // gap first, then half the ring's width.
    const float ringX = 100.0f - m_ui->focusRingGap - m_ui->focusRingWidth * 0.5f;
    m_ui->Events().SetSelected(&r->GetGameObject());
    const PixelBuffer pointer = Draw("focus_ring_hidden");
    EXPECT_TRUE(Near(AtScreen(pointer, ringX, 120), Color::Black())) << "no ring after a pointer press";
    // The selection is unchanged between the two shots, so this flag alone must make the ring
    // appear.
    m_ui->Events().SetFocusVisible(true);
    const PixelBuffer p = Draw("focus_ring");
    EXPECT_TRUE(Near(AtScreen(p, ringX, 120), m_ui->focusRingColor, 0.1f)) << "the ring's left side";
    EXPECT_TRUE(Near(AtScreen(p, 150, 140.0f + m_ui->focusRingGap + m_ui->focusRingWidth * 0.5f),
                     m_ui->focusRingColor, 0.1f))
        << "the ring's top side";
    EXPECT_TRUE(Near(AtScreen(p, 100.0f - m_ui->focusRingGap * 0.5f, 120), Color::Black()))
        << "a gap before the button";
    EXPECT_TRUE(Near(AtScreen(p, 102, 120), Color::White())) << "the button itself";
}

TEST_F(UIRenderTest, AMissingSpriteDrawsThePlaceholderAndSaysWhereOnce)
{
    // The capture starts before the sprite is set, so a message logged at any stage from there on
    // is counted.
    LogCapture log;
    RectTransform* r = Element("Badge", {40, 40, 64, 64});
    r->GetGameObject().AddComponent<Image>()->SetSprite(SpriteRef::Named("NoSuchSprite", "Templates/UI"));
    const PixelBuffer p = Draw("missing_sprite");
    // A second build and render of the same element, whose image is not needed: it would add
    // another log line if the report were made per draw.
    Draw("missing_sprite_again");
    EXPECT_TRUE(Near(AtScreen(p, 44, 44), Color(1, 0, 1, 1))) << "magenta checker";
    int lines = 0;
    for (const auto& e : log.Entries())
    {
        // Other messages may be logged meanwhile, so only those naming the sprite count. Each must
        // also give the source passed to Named() and the object's path in the scene.
        if (e.message.find("NoSuchSprite") != std::string::npos)
        {
            ++lines;
            EXPECT_NE(e.message.find("Templates/UI"), std::string::npos) << e.message;
            EXPECT_NE(e.message.find("Canvas/Badge"), std::string::npos) << e.message;
        }
    }
    EXPECT_EQ(lines, 1);
}

} // namespace
} // namespace tw::test
