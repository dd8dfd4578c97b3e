/*
 * Checks what RenderPlan decides for a frame, such as which meshes are drawn, in what order and
 * detail, and how shadows and lights are set up, without drawing any pixels. Tests submit cameras,
 * lights and meshes to a real Renderer, whose backend here runs the planner and keeps the results
 * for inspection. The fixture's Frame wraps one such submission, and the recorded plan is read
 * after it returns. The last test uses NullRenderBackend instead and looks at its statistics. The
 * quality preset is global state, so it has to be chosen before the frame it should affect.
 */
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderPlan.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

// Plans the shadow pass and the first camera of each frame, and keeps copies of the plans.
class PlanningBackend final : public RenderBackend
{
public:
    std::string_view Name() const override { return "planning"; }
    void Render(const RenderFrame& frame) override
    {
        // The shadow pass and the camera pass share the planner's batch and instance lists, so the
        // shadow results must be copied out before PlanCamera refills them. The copies are made
        // even when PlanShadow returns false.
        hasShadow = plan.PlanShadow(frame, frame.quality.exactSpheres);
        shadow = plan.GetShadow();
        shadowBatches = plan.Batches();
        shadowInstances = plan.Instances();
        // With no camera, or when PlanCamera returns false, the camera results keep their values
        // from the previous frame.
        if (!frame.cameras.empty() &&
            plan.PlanCamera(frame, frame.cameras[0], frame.screenWidth, frame.screenHeight))
        {
            view = plan.GetView();
            batches = plan.Batches();
            instances = plan.Instances();
            lights = plan.PackLights(frame);
        }
    }
    bool ReadPixels(const RenderTexture*, PixelBuffer&) override { return false; }
    const RenderStats& LastFrameStats() const override { return stats; }

    // The world position of an instance: the translation column of its model matrix.
    static Vector3 Position(const std::vector<float>& instances, int instance)
    {
        // Instances are packed one after another, INSTANCE_FLOATS apart, each beginning with its
        // column-major model matrix. Elements 12 to 14 are therefore the translation; instance 2
        // starts at 2 * INSTANCE_FLOATS.
        const float* m = &instances[static_cast<std::size_t>(instance) * RenderPlan::INSTANCE_FLOATS];
        return {m[12], m[13], m[14]};
    }
    // Sums the instances of the camera's batches; shadow casters are not included.
    int InstanceCount() const
    {
        int n = 0;
        for (const RenderPlan::Batch& b : batches)
        {
            n += b.count;
        }
        return n;
    }

    RenderPlan plan;
    bool hasShadow = false;
    RenderPlan::Shadow shadow;
    std::vector<RenderPlan::Batch> shadowBatches, batches;
    std::vector<float> shadowInstances, instances;
    RenderPlan::View view;
    RenderPlan::Lights lights{};
    RenderStats stats;
};

// Gives each test a fresh Renderer on a 320 by 240 screen, with a PlanningBackend behind it and a
// few shared meshes and materials.
class RenderPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QualitySettings::SetQualityLevel("Beautiful");
        auto backend = std::make_unique<PlanningBackend>();
        // The pointer has to be taken before the move. The renderer owns the backend, so m_plan is
        // valid only while m_renderer lives.
        m_plan = backend.get();
        m_renderer = std::make_unique<Renderer>(std::move(backend));
        m_renderer->SetScreenSize(320, 240);
        m_camera.position = {0, 0, -10};
        // Having a texture, even a single white texel, keeps spheres of this material off the
        // exact-sphere path, so the level-of-detail test sees real meshes.
        m_textured.SetMainTexture(
            std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}));
        m_blue.SetColor(Color::Blue());
    }
    // Some tests switch to another preset; restoring it keeps that choice from leaking into
    // whatever runs next.
    void TearDown() override { QualitySettings::SetQualityLevel("Beautiful"); }

    // Submits m_camera first and then whatever `fill` adds. Changes to m_camera or to the quality
    // preset must come before the call.
    template <typename Fill> void Frame(Fill&& fill)
    {
        m_renderer->BeginFrame();
        m_renderer->AddCamera(m_camera);
        fill(*m_renderer);
        m_renderer->EndFrame();
    }

    PlanningBackend* m_plan = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    CameraData m_camera; // at (0, 0, -10), looking along +Z
    std::shared_ptr<Mesh> m_sphere = MeshFactory::SphereWithLods();
    std::shared_ptr<Mesh> m_box = MeshFactory::Box();
    Material m_red, m_blue, m_textured, m_glass{*Shader::Find("Transparent")};
};

TEST_F(RenderPlanTest, CameraKeepsWhatItsMaskAndFrustumSeeAndBatchesByMaterialAndMesh)
{
    // Clears bit 5, so the camera skips the sphere drawn on layer 5 below although it stands in
    // plain view at the origin.
    m_camera.cullingMask = ~(1u << 5);
    Frame(
        [&](Renderer& r)
        {
            // Deliberately out of depth order, so the near-to-far check further down passes only
            // if the planner sorts.
            for (float z : {4.0f, -2.0f, 1.0f, 0.0f})
            {
                r.DrawMesh(*m_sphere, m_red, Matrix4x4::Translate({z * 0.3f, 0, z}));
            }
            r.DrawMesh(*m_sphere, m_blue, Matrix4x4::Translate({1, 0, 0}));
            r.DrawMesh(*m_sphere, m_blue, Matrix4x4::Translate({-1, 0, 0}));
            r.DrawMesh(*m_box, m_red, Matrix4x4::Identity());
            r.DrawMesh(*m_sphere, m_red, Matrix4x4::Translate({0, 0, -20})); // behind the camera
            r.DrawMesh(*m_sphere, m_red, Matrix4x4::Translate({100, 0, 0})); // far to the side
            r.DrawMesh(*m_sphere, m_red, Matrix4x4::Translate({0, 0, 50}));  // beyond nothing: seen
            r.DrawMesh(*m_sphere, m_red, Matrix4x4::Identity(), {5});        // a masked layer
        });
    // Eleven draws are submitted and three drop out: the sphere behind the camera, the one far to
    // the side and the one on the masked layer.
    EXPECT_EQ(m_plan->InstanceCount(), 8) << "four red and two blue spheres, the box and the far sphere";
    ASSERT_EQ(m_plan->batches.size(), 3u) << "one instanced draw per material and mesh";
    EXPECT_EQ(m_plan->view.opaqueBatches, 3u);
    for (const RenderPlan::Batch& b : m_plan->batches)
    {
        EXPECT_EQ(b.exactSphere, b.mesh == m_sphere.get()) << "Beautiful draws plain lit spheres exactly";
        if (b.material == &m_red && b.exactSphere)
        {
            // The four near spheres and the one at z = 50 share a batch: exact spheres keep the
            // base mesh at any of these distances, where a coarser level would have split them
            // off.
            ASSERT_EQ(b.count, 5);
            // Near to far within the batch, so hidden pixels fail the depth test before shading.
            for (int i = 1; i < b.count; ++i)
            {
                EXPECT_LT(PlanningBackend::Position(m_plan->instances, b.firstInstance + i - 1).z,
                          PlanningBackend::Position(m_plan->instances, b.firstInstance + i).z);
            }
        }
    }
}

TEST_F(RenderPlanTest, TransparentDrawsComeAfterTheOpaqueOnesFarToNear)
{
    Frame(
        [&](Renderer& r)
        {
            // Submitted as -3, 6, 2, which is neither depth order, so the expected 6, 2, -3 can
            // only come from sorting.
            r.DrawMesh(*m_box, m_glass, Matrix4x4::Translate({0, 0, -3}));
            r.DrawMesh(*m_box, m_glass, Matrix4x4::Translate({0, 0, 6}));
            // The farthest box of all is opaque and still has to be planned before the glass,
            // since opaque batches occupy the front of the list.
            r.DrawMesh(*m_box, m_red, Matrix4x4::Translate({0, 0, 8}));
            r.DrawMesh(*m_box, m_glass, Matrix4x4::Translate({0, 0, 2}));
        });
    ASSERT_EQ(m_plan->view.opaqueBatches, 1u);
    ASSERT_EQ(m_plan->batches.size(), 2u);
    // opaqueBatches is 1, so index 1 is the first transparent batch.
    const RenderPlan::Batch& glass = m_plan->batches[1];
    ASSERT_EQ(glass.count, 3);
    const float order[] = {6, 2, -3};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(PlanningBackend::Position(m_plan->instances, glass.firstInstance + i).z, order[i]);
    }
}

TEST_F(RenderPlanTest, MeshesTakeTheDetailTheirSizeOnScreenNeeds)
{
    struct Case
    {
        const char* preset;
        float z;
        int lod;
        const char* rule;
    };
    // With the camera at z = -10 the spheres are 1.5, 4 and 40 units away. The last case repeats
    // the first distance under Simple, so the jump from level 0 to level 2 comes from the preset
    // alone.
    const Case cases[] = {
        {"Beautiful", -8.5f, 0, "a large sphere keeps its finest level"},
        {"Beautiful", -6.0f, 1, "a smaller one drops a level"},
        {"Beautiful", 30.0f, 2, "a speck takes the coarsest"},
        {"Simple", -8.5f, 2, "Simple starts two levels down"},
    };
    for (const Case& c : cases)
    {
        QualitySettings::SetQualityLevel(c.preset);
        Frame([&](Renderer& r) { r.DrawMesh(*m_sphere, m_textured, Matrix4x4::Translate({0, 0, c.z})); });
        ASSERT_EQ(m_plan->batches.size(), 1u) << c.rule;
        // Compares addresses: the batch must point at the very mesh stored as that level of the
        // sphere.
        EXPECT_EQ(m_plan->batches[0].mesh, &m_sphere->Lod(c.lod)) << c.rule;
        EXPECT_FALSE(m_plan->batches[0].exactSphere) << "textured spheres are meshes";
    }
}

TEST_F(RenderPlanTest, ShadowMapFitsTheCastersAndTheShadowedLightTakesSlotZero)
{
    LightData fill;
    fill.direction = Vector3(-1, -1, 0).Normalized();
    LightData sun;
    sun.direction = Vector3(0.3f, -1.0f, 0.5f).Normalized();
    sun.castShadows = true;
    LightData lamp;
    lamp.type = LightType::Point;
    lamp.position = {1, 2, 3};
    Frame(
        [&](Renderer& r)
        {
            // The fill light goes in first, so the shadow-casting sun has index 1 in the frame.
            // That makes its later move to slot 0 visible.
            r.AddLight(fill);
            r.AddLight(sun);
            r.AddLight(lamp);
            r.DrawMesh(*m_box, m_red, Matrix4x4::Identity());
            r.DrawMesh(*m_sphere, m_red, Matrix4x4::Translate({3, 0, 0}));
            r.DrawMesh(*m_box, m_red, Matrix4x4::Translate({60, 0, 0}), {0, false}); // casts nothing
            r.DrawMesh(*m_box, m_glass, Matrix4x4::Translate({-60, 0, 0}));          // transparent
        });
    ASSERT_TRUE(m_plan->hasShadow);
    EXPECT_EQ(m_plan->shadow.light, 1);
    int casters = 0;
    for (const RenderPlan::Batch& b : m_plan->shadowBatches)
    {
        casters += b.count;
    }
    // The box at the origin and the sphere at x = 3 remain; the box at x = 60 opts out and the
    // glass one is transparent.
    EXPECT_EQ(casters, 2);
    // Every caster lies inside the map; the non-caster far to the side does not widen it.
    for (const Vector3& p :
         {Vector3(0.5f, 0.5f, 0.5f), Vector3(-0.5f, -0.5f, -0.5f), Vector3(3.5f, 0.5f, 0.5f)})
    {
        // The map covers -1 to 1 in x and y of the light's clip space, so a point inside it has
        // both coordinates within that range.
        const Vector3 clip = m_plan->shadow.lightViewProj.MultiplyPoint(p);
        EXPECT_LE(std::fabs(clip.x), 1.0f);
        EXPECT_LE(std::fabs(clip.y), 1.0f);
    }
    const Vector3 far = m_plan->shadow.lightViewProj.MultiplyPoint({60, 0, 0});
    EXPECT_GT(std::max(std::fabs(far.x), std::fabs(far.y)), 1.0f);

    ASSERT_EQ(m_plan->lights.dirCount, 2);
    EXPECT_EQ(m_plan->lights.pointCount, 1);
    // Directions are packed three floats apiece, so element 0 is the x of slot 0 and element 3 the
    // x of slot 1. The sun gives about 0.26 and the fill light about -0.71, which tells them
    // apart.
    EXPECT_NEAR(m_plan->lights.dirDirection[0], sun.direction.x, 1e-6f) << "the shadowed light is slot 0";
    EXPECT_NEAR(m_plan->lights.dirDirection[3], fill.direction.x, 1e-6f);
    EXPECT_EQ(m_plan->lights.pointPositionRange[2], 3.0f);

    QualitySettings::SetQualityLevel("Simple");
    Frame([&](Renderer& r) { r.AddLight(sun), r.DrawMesh(*m_box, m_red, Matrix4x4::Identity()); });
    EXPECT_FALSE(m_plan->hasShadow) << "Simple has no shadows";
    // The previous frame left two casters, so this also requires PlanShadow to empty its batches
    // when it plans no shadow.
    EXPECT_TRUE(m_plan->shadowBatches.empty());
}

TEST_F(RenderPlanTest, ShadowMapResolutionFollowsThePresetAndTheRenderScale)
{
    LightData sun;
    sun.direction = Vector3(0.3f, -1.0f, 0.5f).Normalized();
    sun.castShadows = true;
    struct Case
    {
        const char* preset;
        float scale;
        int resolution, taps;
    };
    // In steps of 128 texels, rounded up.
    for (const Case& c :
         {Case{"Beautiful", 1.0f, 2048, 4}, Case{"Beautiful", 0.95f, 2048, 4},
          Case{"Beautiful", 0.6f, 1280, 4}, Case{"Good", 1.0f, 1024, 1}, Case{"Good", 0.55f, 640, 1}})
    {
        QualitySettings::SetQualityLevel(c.preset);
        // The scale stays on the renderer between frames, so every case sets its own.
        m_renderer->SetRenderScale(c.scale);
        Frame([&](Renderer& r) { r.AddLight(sun), r.DrawMesh(*m_box, m_red, Matrix4x4::Identity()); });
        ASSERT_TRUE(m_plan->hasShadow) << c.preset;
        // For example, 2048 * 0.6 = 1228.8 is 9.6 steps, which becomes 10 * 128 = 1280. At 0.95
        // the 1945.6 texels round up to the full 2048, and 1024 * 0.55 = 563.2 becomes 640.
        EXPECT_EQ(m_plan->shadow.resolution, c.resolution) << c.preset << " at " << c.scale;
        EXPECT_EQ(m_plan->shadow.taps, c.taps) << c.preset << " at " << c.scale;
    }
}

TEST_F(RenderPlanTest, NullBackendCountsThePlannedBatchesOfEveryPass)
{
    Renderer renderer(std::make_unique<NullRenderBackend>());
    renderer.SetScreenSize(320, 240);
    LightData sun;
    sun.direction = Vector3(0.3f, -1.0f, 0.5f).Normalized();
    sun.castShadows = true;
    renderer.BeginFrame();
    renderer.AddCamera(m_camera);
    renderer.AddLight(sun);
    for (int i = 0; i < 12; ++i)
    {
        // The x positions cycle through -1.5, -0.5, 0.5 and 1.5, so three spheres coincide at
        // each; coinciding instances are still counted separately.
        renderer.DrawMesh(*m_sphere, m_red, Matrix4x4::Translate({static_cast<float>(i % 4) - 1.5f, 0, 0}));
    }
    renderer.DrawMesh(*m_sphere, m_red, Matrix4x4::Translate({0, 0, -30})); // behind: casts, unseen
    renderer.EndFrame();
    const RenderStats& stats = renderer.Stats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.drawCalls, 2) << "one batch of casters, one of the camera's spheres";
    // The shadow pass contributes 13 spheres, including the one behind the camera, and the camera
    // pass 12. At two triangles apiece, the 25 instances make 50 triangles.
    EXPECT_EQ(stats.instances, 13 + 12);
    EXPECT_EQ(stats.exactSpheres, 13 + 12);
    EXPECT_EQ(stats.triangles, 2 * (13 + 12)) << "an exact sphere is a square";
}

} // namespace
} // namespace tw::test
