#include "RenderFixture.h"
#include "platform/render/UIDrawData.h"
#include "support/LogCapture.h"

#include <cstring>

namespace tw::test
{
namespace
{

using RenderScaleTest = RenderFixture;

// One solid UI rectangle, 60 by 40 pixels, 20 pixels in from the screen's bottom-right corner.
struct UIPanel
{
    UIVertex vertices[4];
    std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    UIBatch batch;
    UIDrawData data;

    UIPanel(int screenWidth)
    {
        const float x0 = static_cast<float>(screenWidth - 80), x1 = x0 + 60.0f, y0 = 20.0f, y1 = 60.0f;
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i)
        {
            vertices[i].x = corners[i][0];
            vertices[i].y = corners[i][1];
            vertices[i].r = 200, vertices[i].g = 40, vertices[i].b = 40;
        }
        batch.targetWidth = screenWidth;
        batch.targetHeight = RenderFixture::HEIGHT;
        batch.indexCount = 6;
        data.vertices = vertices;
        data.indices = indices;
        data.batches = {&batch, 1};
    }
};

// A white box with sharp edges in front of the camera, a dark panel over part of the view and
// white text on the panel.
void Scene(Renderer& r, const Material& white, const Mesh& box, bool fxaa = true)
{
    CameraData camera;
    camera.position = {0, 0, -10};
    camera.backgroundColor = Color::Black();
    camera.fxaa = fxaa;
    r.AddCamera(camera);
    r.DrawMesh(box, white, Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, 30), {3, 3, 3}));
    r.DrawRect({20, 150, 200, 60}, {0.1f, 0.1f, 0.2f, 1.0f});
    r.DrawText(30, 160, "Sharp 42", 32, Color::White());
}

// The pixels of a rectangle of the screen are the same in both shots.
bool SameIn(const PixelBuffer& a, const PixelBuffer& b, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
    {
        if (std::memcmp(a.Data(x0, y), b.Data(x0, y), static_cast<std::size_t>(x1 - x0) * 4) != 0)
        {
            return false;
        }
    }
    return true;
}

// Pixels of a row between the darkest and brightest: how wide the shape's edges are smeared.
int SoftPixels(const PixelBuffer& p, int y)
{
    int soft = 0;
    for (int x = 0; x < p.width; ++x)
    {
        const float v = p.At(x, y).r;
        soft += v > 0.1f && v < 0.9f ? 1 : 0;
    }
    return soft;
}

TEST_F(RenderScaleTest, OverlayStaysSharpWhileTheSceneIsDrawnSmaller)
{
    ASSERT_TRUE(m_renderer->Font().Ready()) << "DejaVu Sans (fonts-dejavu-core) is needed for this test";
    Material white(*Shader::Find("Unlit"));
    auto box = MeshFactory::Box();
    UIPanel ui(WIDTH);
    m_renderer->SetUIDrawData(&ui.data);
    const PixelBuffer full = Shot("scale-full", [&](Renderer& r) { Scene(r, white, *box); });
    EXPECT_EQ(m_renderer->Stats().renderScale, 1.0f);
    m_renderer->SetRenderScale(0.5f);
    const PixelBuffer half = Shot("scale-half", [&](Renderer& r) { Scene(r, white, *box); });
    EXPECT_EQ(m_renderer->Stats().renderScale, 0.5f);
    ASSERT_EQ(half.width, WIDTH) << "the screen keeps its size";

    // The panel and its text (rows 150 to 210 from the top) are the same pixel for pixel.
    EXPECT_TRUE(SameIn(full, half, 20, 150, 220, 210)) << "the overlay draws at full resolution";
    EXPECT_TRUE(SameIn(full, half, WIDTH - 82, HEIGHT - 62, WIDTH - 18, HEIGHT - 18)) << "and so does the UI";
    EXPECT_GT(half.At(WIDTH - 50, HEIGHT - 40).r, 0.7f) << "the UI rectangle is there";
    int text = 0;
    for (int y = 150; y < 210; ++y)
    {
        for (int x = 20; x < 220; ++x)
        {
            text += half.At(x, y).r > 0.9f ? 1 : 0;
        }
    }
    EXPECT_GT(text, 150) << "the text is there";
    // The box above the panel is drawn smaller and upscaled: the same place, softer edges.
    const int row = 80;
    EXPECT_FALSE(SameIn(full, half, 0, 0, WIDTH, 140)) << "the scene itself was drawn at half size";
    EXPECT_GT(half.At(WIDTH / 2, row).r, 0.9f) << "the box stays where it was";
    EXPECT_LT(half.At(5, row).r, 0.1f);
    EXPECT_GT(SoftPixels(half, row), SoftPixels(full, row)) << "drawn smaller, the box's edges soften";
    EXPECT_LE(SoftPixels(half, row), 16)
        << "yet bilinear and FXAA keep each of its two edges within 8 pixels";
}

TEST_F(RenderScaleTest, ShadowsStayPutWhenTheSceneIsDrawnSmaller)
{
    // Drawn smaller, the shadow map is smaller too and fills only a corner of its texture: the
    // shadow must still fall where the ball is, as wide as the ball.
    auto sphere = MeshFactory::SphereWithLods(1.0f);
    auto floor = MeshFactory::Plane(40, 40);
    Material white;
    LightData sun;
    sun.direction = Vector3(0, -1, 0);
    sun.castShadows = true;
    CameraData camera = FrontCamera();
    camera.position = {0, 6, -8};
    camera.rotation = Quaternion::Euler(35, 0, 0);
    for (float scale : {1.0f, 0.6f, 0.3f})
    {
        m_renderer->SetRenderScale(scale);
        const PixelBuffer p = Shot("scale-shadow",
                                   [&](Renderer& r)
                                   {
                                       r.AddCamera(camera);
                                       r.AddLight(sun);
                                       r.DrawMesh(*sphere, white, Matrix4x4::Translate({0, 1.5f, 0}));
                                       r.DrawMesh(*floor, white, Matrix4x4::Identity());
                                   });
        ASSERT_EQ(m_renderer->Stats().renderScale, scale);
        auto floorAt = [&](float x, float z)
        {
            const Vector3 s = camera.WorldToScreenPoint({x, 0, z}, WIDTH, HEIGHT);
            return AtScreen(p, s.x, s.y).g;
        };
        const float open = floorAt(3.5f, 0);
        for (const Vector3& inside : {Vector3(0, 0, 0), Vector3(0.7f, 0, 0), Vector3(-0.7f, 0, 0)})
        {
            EXPECT_LT(floorAt(inside.x, inside.z) / open, 0.7f)
                << "shadowed at x " << inside.x << ", scale " << scale;
        }
        for (float x : {1.4f, -1.4f})
        {
            EXPECT_GT(floorAt(x, 0) / open, 0.9f) << "lit at x " << x << ", scale " << scale;
        }
    }
}

TEST_F(RenderScaleTest, WarmingTheScaledPassesLeavesNoTraceOnTheScreen)
{
    // While dynamic resolution is on, frames after the first also run the scaled composite once
    // (from a black buffer) over a pixel of the screen camera's view, the bottom-left one, which
    // the frame's own composite covers again.
    Material white(*Shader::Find("Unlit"));
    auto box = MeshFactory::Box();
    CameraData camera = FrontCamera();
    camera.backgroundColor = {0.2f, 0.5f, 0.9f, 1.0f};
    camera.fxaa = true;
    camera.postEffects.enabled = true;
    auto scene = [&](Renderer& r)
    {
        r.AddCamera(camera);
        r.DrawMesh(*box, white, Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, 30), {3, 3, 3}));
    };
    const PixelBuffer plain = Shot("warm-off", scene);
    ASSERT_GT(plain.At(0, HEIGHT - 1).b, 0.3f) << "the corner shows the background";
    m_renderer->SetDynamicResolution(true);
    for (int frame = 0; frame < 3; ++frame)
    {
        const PixelBuffer warmed = Shot("warm-on", scene);
        ASSERT_EQ(m_renderer->Stats().renderScale, 1.0f) << "no frame time was reported: full scale";
        EXPECT_TRUE(SameIn(plain, warmed, 0, 0, WIDTH, HEIGHT)) << "frame " << frame;
    }
}

TEST_F(RenderScaleTest, ScaleThatLeavesNoPixelFallsBackToFullResolutionWithOneLine)
{
    LogCapture log;
    Material white(*Shader::Find("Unlit"));
    auto box = MeshFactory::Box();
    m_renderer->SetScreenSize(1, 1);
    m_renderer->SetRenderScale(0.3f);
    for (int frame = 0; frame < 3; ++frame)
    {
        m_renderer->BeginFrame();
        Scene(*m_renderer, white, *box);
        m_renderer->EndFrame();
        EXPECT_EQ(m_renderer->Stats().renderScale, 1.0f);
        EXPECT_EQ(m_renderer->Stats().cameras, 1) << "the camera still draws";
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "full resolution"));
}

} // namespace
} // namespace tw::test
