/*
 * Checks what the renderer passes on and counts, without looking at a drawn image. Tests of
 * sorting, grouping and bounds use a backend that copies the frame it receives, while those of
 * culling and overlay counts use the null backend and read the renderer's stats. A test moves its
 * backend into the renderer, submits cameras, meshes or overlay items between BeginFrame and
 * EndFrame, and looks at the results only after EndFrame. The quality level is static state shared
 * by the whole process, so a test that depends on it sets it first.
 */
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

// Records the frames it is given, for checking what the renderer hands to a backend.
class RecordingBackend final : public RenderBackend
{
public:
    std::string_view Name() const override { return "recording"; }
    // Copies the lists, so a test can read them after EndFrame without relying on the frame's own
    // storage. The pointers inside them still lead to the test's materials, meshes and textures,
    // which must outlive the checks. A second frame replaces the first.
    void Render(const RenderFrame& frame) override
    {
        cameras.assign(frame.cameras.begin(), frame.cameras.end());
        draws.assign(frame.draws.begin(), frame.draws.end());
        opaqueCount = frame.opaqueCount;
        quality = frame.quality;
    }
    bool ReadPixels(const RenderTexture*, PixelBuffer&) override { return false; }
    // Render leaves these stats at their defaults, so tests that check counts need the null
    // backend instead.
    const RenderStats& LastFrameStats() const override { return stats; }

    std::vector<CameraData> cameras;
    std::vector<DrawCommand> draws;
    // How many entries at the front of `draws` are opaque; transparent ones start at this index.
    std::size_t opaqueCount = 0;
    QualityPreset quality{};
    RenderStats stats;
};

// The level is static, so these steps build on each other: "Good" sets 1, the unknown name must
// leave that 1, and index 0 then moves it to "Simple".
TEST(QualitySettingsTest, PresetsByNameAndIndex)
{
    ASSERT_EQ(QualitySettings::Count(), 3);
    EXPECT_EQ(QualitySettings::Name(0), "Simple");
    EXPECT_EQ(QualitySettings::Name(1), "Good");
    EXPECT_EQ(QualitySettings::Name(2), "Beautiful");
    EXPECT_TRUE(QualitySettings::SetQualityLevel("Good"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FALSE(QualitySettings::SetQualityLevel("Fantastic"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << "an unknown name leaves the preset";
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::Current().name, "Simple");
    EXPECT_FALSE(QualitySettings::Current().shadows);
    // An index past the end is clamped to the last preset, 2, rather than refused as an unknown
    // name is.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Each step up buys more: shadows, finer spheres, then smoothed edges and softer shadows.
    EXPECT_TRUE(QualitySettings::Preset(1).shadows);
    // The bias falls as quality rises, because a larger one picks coarser meshes.
    EXPECT_GT(QualitySettings::Preset(0).meshLodBias, QualitySettings::Preset(1).meshLodBias);
    EXPECT_GT(QualitySettings::Preset(1).meshLodBias, QualitySettings::Preset(2).meshLodBias);
    EXPECT_TRUE(QualitySettings::Preset(2).fxaa);
    EXPECT_FALSE(QualitySettings::Preset(1).fxaa);
    EXPECT_GT(QualitySettings::Preset(2).shadowResolution, QualitySettings::Preset(1).shadowResolution);
}

TEST(RendererTest, SortsCamerasByTargetThenDepth)
{
    auto backend = std::make_unique<RecordingBackend>();
    // Taken before the move: the renderer then owns the backend, but the object stays at the same
    // address, so the reference holds as long as the renderer lives.
    RecordingBackend& rec = *backend;
    Renderer renderer(std::move(backend));
    RenderTexture texture(8, 8);
    CameraData a, b, c, d;
    a.depth = 5;
    b.depth = -1;
    c.depth = 2;
    c.targetTexture = &texture;
    d.depth = 0;
    renderer.BeginFrame();
    // Depths go in as 5, -1, 2 and 0. By depth alone the texture's camera, at 2, would come third;
    // its target must put it first, so that the texture is filled before a screen camera shows it.
    for (const CameraData* camera : {&a, &b, &c, &d})
    {
        renderer.AddCamera(*camera);
    }
    renderer.EndFrame();
    ASSERT_EQ(rec.cameras.size(), 4u);
    EXPECT_EQ(rec.cameras[0].targetTexture, &texture) << "render textures first";
    EXPECT_EQ(rec.cameras[1].depth, -1);
    EXPECT_EQ(rec.cameras[2].depth, 0);
    EXPECT_EQ(rec.cameras[3].depth, 5);
}

TEST(RendererTest, GroupsDrawsByMaterialAndMeshWithTransparentLast)
{
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend& rec = *backend;
    Renderer renderer(std::move(backend));
    auto sphere = MeshFactory::Sphere();
    auto box = MeshFactory::Box();
    Material red, blue, glass(*Shader::Find("Transparent"));
    renderer.BeginFrame();
    // The order is mixed on purpose: glass comes first and must move to the end, and a blue box
    // separates the two red spheres that must be brought together.
    renderer.DrawMesh(*sphere, glass, Matrix4x4::Identity());
    renderer.DrawMesh(*sphere, red, Matrix4x4::Identity());
    renderer.DrawMesh(*box, blue, Matrix4x4::Identity());
    renderer.DrawMesh(*sphere, red, Matrix4x4::Translate({1, 0, 0}));
    renderer.DrawMesh(*box, red, Matrix4x4::Identity());
    renderer.EndFrame();
    ASSERT_EQ(rec.draws.size(), 5u);
    EXPECT_EQ(rec.opaqueCount, 4u);
    EXPECT_EQ(rec.draws[4].material, &glass);
    EXPECT_FALSE(rec.draws[4].castShadows) << "transparent meshes cast no shadow";
    // Equal material and mesh end up next to each other, in submission order.
    for (std::size_t i = 0; i + 1 < rec.opaqueCount; ++i)
    {
        // Looks at pairs at least two apart. If both ends match, the draw after the first must
        // match too. Red sphere, blue box, red sphere fails at i = 0, j = 2, while three red
        // spheres in a row pass.
        for (std::size_t j = i + 2; j < rec.opaqueCount; ++j)
        {
            const bool same =
                rec.draws[i].material == rec.draws[j].material && rec.draws[i].mesh == rec.draws[j].mesh;
            EXPECT_FALSE(same && !(rec.draws[i + 1].material == rec.draws[i].material &&
                                   rec.draws[i + 1].mesh == rec.draws[i].mesh));
        }
    }
    const auto spheresOfRed =
        std::find_if(rec.draws.begin(), rec.draws.end(),
                     [&](const DrawCommand& d) { return d.material == &red && d.mesh == sphere.get(); });
    ASSERT_NE(spheresOfRed + 1, rec.draws.end());
    // Element 12 is the x translation. The sphere submitted first has 0 and the later one 1, so
    // this shows that sorting keeps submission order within a group.
    EXPECT_EQ(spheresOfRed->localToWorld.m[12], 0.0f);
    EXPECT_EQ((spheresOfRed + 1)->localToWorld.m[12], 1.0f);
}

TEST(RendererTest, WorldBoundsFollowTheMatrix)
{
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend& rec = *backend;
    Renderer renderer(std::move(backend));
    auto box = MeshFactory::Box({2, 1, 1});
    Material m;
    renderer.BeginFrame();
    // Scale applies before rotation: the 2 by 1 box becomes 2 by 3, and the quarter turn makes
    // that 3 by 2. In the opposite order it would be 1 by 6.
    renderer.DrawMesh(*box, m, Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler(0, 0, 90), {1, 3, 1}));
    renderer.EndFrame();
    const Bounds b = rec.draws[0].worldBounds;
    EXPECT_NEAR(b.center.x, 5.0f, 1e-5f);
    // x extent from local y scaled by 3, y extent from local x.
    EXPECT_NEAR(b.Size().x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.Size().y, 2.0f, 1e-4f);
}

TEST(RendererTest, NullBackendCountsWhatEachCameraWouldDraw)
{
    QualitySettings::SetQualityLevel("Beautiful");
    auto backend = std::make_unique<NullRenderBackend>();
    NullRenderBackend& null = *backend;
    Renderer renderer(std::move(backend));
    auto sphere = MeshFactory::SphereWithLods();
    Material m;
    ParticleSettings settings;
    // One burst of 12 at time 0; the short step below is enough to release it.
    settings.bursts = {{0, 12}};
    ParticleSimulation particles(settings);
    particles.Play();
    particles.Simulate(0.01f, Matrix4x4::Identity());
    CameraData all, onlyLayer3;
    onlyLayer3.cullingMask = 1u << 3;
    auto frame = [&]
    {
        renderer.BeginFrame();
        renderer.AddCamera(all);
        renderer.AddCamera(onlyLayer3);
        for (int i = 0; i < 10; ++i)
        {
            // The first four spheres are on layer 3 and the other six on layer 0. One camera draws
            // all 10 and the other only the 4, which gives 14 instances. The particles count once,
            // as the layer 3 camera does not see them.
            renderer.DrawMesh(*sphere, m, Matrix4x4::Identity(), {i < 4 ? 3 : 0});
        }
        renderer.DrawParticles(particles, Matrix4x4::Identity());
        renderer.EndFrame();
    };
    frame();
    EXPECT_EQ(renderer.Stats().instances, 10 + 4);
    EXPECT_EQ(renderer.Stats().particles, 12);
    const long long fine = renderer.Stats().triangles;
    QualitySettings::SetQualityLevel("Simple");
    frame();
    EXPECT_LT(renderer.Stats().triangles, fine) << "Simple draws the coarse spheres";
    EXPECT_EQ(null.FramesRendered(), 2);
    PixelBuffer pixels;
    EXPECT_FALSE(renderer.ReadPixels(pixels));
    // Put back so that the coarse preset does not leak into tests that run later in the same
    // process.
    QualitySettings::SetQualityLevel("Beautiful");
}

TEST(RendererTest, NullBackendCountsTheOverlay)
{
    Renderer renderer(std::make_unique<NullRenderBackend>());
    ASSERT_TRUE(renderer.Font().Ready()) << "DejaVu Sans (fonts-dejavu-core) is needed for this test";
    renderer.BeginFrame();
    renderer.DrawRect({0, 0, 100, 20}, {0, 0, 0, 0.5f});
    renderer.DrawRect({0, 0, 0, 20}, Color::White()); // empty: nothing to draw
    renderer.DrawText(4, 2, "Score: 12", 16, Color::White());
    // The two escaped bytes are one UTF-8 character, so the first line has 5 visible characters
    // and the second 8. The line break also ends the second escape, which would otherwise take in
    // a hex digit that followed it.
    renderer.DrawText(4, 30, "Zeit \xC3\xBC\nTwo lines", 16, Color::White());
    renderer.EndFrame();
    EXPECT_EQ(renderer.Stats().overlayRects, 1);
    EXPECT_EQ(renderer.Stats().overlayTexts, 2);
    // Glyph quads: every visible character (spaces and line breaks have none) and the rectangle.
    EXPECT_EQ(renderer.Stats().overlayQuads, 1 + 8 + 13);
}

TEST(RendererTest, MissingFontLogsOnceAndSkipsText)
{
    LogCapture log;
    Renderer renderer(std::make_unique<NullRenderBackend>());
    // Replaces the search paths before any text is drawn, so the font is missing even on a machine
    // that has it installed.
    renderer.Font().SetSearchPaths({"/nonexistent/Font.ttf"});
    for (int frame = 0; frame < 2; ++frame)
    {
        renderer.BeginFrame();
        renderer.DrawText(0, 0, "lost", 20, Color::White());
        renderer.DrawRect({0, 0, 10, 10}, Color::White());
        renderer.EndFrame();
    }
    // Two frames ask for text but only one error appears: a failed load is not reported again each
    // frame.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/Font.ttf"));
    EXPECT_EQ(renderer.Stats().overlayTexts, 0);
    EXPECT_EQ(renderer.Stats().overlayRects, 1) << "rectangles need no font";
}

TEST(RendererTest, EndFrameWithoutBeginIsAnError)
{
    LogCapture log;
    Renderer renderer(std::make_unique<NullRenderBackend>());
    renderer.EndFrame();
    EXPECT_EQ(log.Errors(), 1);
    // The refused call must not count as a frame either.
    EXPECT_EQ(renderer.FrameCount(), 0);
}

TEST(MaterialTest, ShadersByNameAndUnknownNames)
{
    for (const char* name : {"Standard", "Diffuse", "Unlit", "Transparent", "Additive", "Particles"})
    {
        ASSERT_NE(Shader::Find(name), nullptr) << name;
        EXPECT_EQ(Shader::Find(name)->Name(), name);
    }
    EXPECT_TRUE(Shader::Find("Transparent")->IsTransparent());
    EXPECT_FALSE(Shader::Find("Unlit")->IsLit());
    LogCapture log;
    Material m;
    // The name is set because the error message starts with it, which tells a reader of the log
    // which material is at fault.
    m.SetName("Materials/Glass");
    EXPECT_FALSE(m.SetShader("Glossy"));
    EXPECT_EQ(m.GetShader().Name(), "Standard");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Materials/Glass: unknown shader \"Glossy\""));
    const Material copy = m;
    EXPECT_NE(copy.Id(), m.Id()) << "a copy batches apart from its original";
}

} // namespace
} // namespace tw::test
