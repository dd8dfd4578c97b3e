/*
 * Checks the render components on game objects, from their settings to the frame that is drawn.
 * Most tests build the same small world, change a component and read the result back through the
 * camera, the material or the renderer's statistics; others cover material files and the type
 * registry. A render system takes part in a world's step once it has been added, and the tests
 * remove it before it goes out of scope, because it is declared after the world and so destroyed
 * first.
 */
#include "RenderFixture.h"
#include "platform/core/World.h"
#include "platform/render/Antialiasing.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostEffects.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"
#include "support/LogCapture.h"

namespace tw::test
{
namespace
{

// A small world: a main camera at (0, 0, -10), a sun and one unlit red sphere at the origin.
struct SmallWorld
{
    World world;
    GameObject* cameraObject;
    Camera* camera;
    GameObject* ball;
    MeshRenderer* ballRenderer;

    SmallWorld()
    {
        // Camera::Main() is asked without naming a world, so this world is made the current one
        // before its objects are created.
        world.MakeCurrent();
        cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        camera->SetBackgroundColor(Color::Black());
        GameObject* sun = world.CreateObject("Sun");
        sun->GetTransform().SetRotation(Quaternion::Euler(50, 30, 0));
        // Shadows are on because the statistics test counts the ball a second time in the shadow
        // map.
        sun->AddComponent<Light>()->SetShadows(true);
        ball = world.CreateObject("Ball");
        ball->AddComponent<MeshFilter>()->SetMesh(MeshFactory::SphereWithLods(1.0f));
        auto red = std::make_shared<Material>(*Shader::Find("Unlit"));
        red->SetColor(Color::Red());
        ballRenderer = ball->AddComponent<MeshRenderer>();
        ballRenderer->SetSharedMaterial(red);
    }
};

TEST(CameraComponentTest, MainCameraIsTheEnabledOneTaggedMainCamera)
{
    SmallWorld w;
    EXPECT_EQ(Camera::Main(), w.camera);
    GameObject* other = w.world.CreateObject("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), w.camera) << "untagged cameras never count";
    w.camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), second);
    // The object is switched off before its camera is enabled again: the camera's own flag is then
    // on, and the inactive object alone rules it out.
    w.cameraObject->SetActive(false);
    w.camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second) << "a camera on an inactive object is off";
}

TEST(CameraComponentTest, EffectComponentsSwitchTheirPasses)
{
    SmallWorld w;
    EXPECT_FALSE(w.camera->Data().fxaa);
    auto* fxaa = w.cameraObject->AddComponent<Antialiasing>();
    auto* post = w.cameraObject->AddComponent<PostEffects>();
    post->SetFilmGrain(0.2f, 2.0f);
    EXPECT_TRUE(w.camera->Data().fxaa);
    EXPECT_TRUE(w.camera->Data().postEffects.enabled);
    EXPECT_EQ(w.camera->Data().postEffects.filmGrainIntensity, 0.2f);
    // Disabling a component is enough to switch its pass off; the component stays on the object
    // and Data() follows its state.
    fxaa->SetEnabled(false);
    post->SetEnabled(false);
    EXPECT_FALSE(w.camera->Data().fxaa);
    EXPECT_FALSE(w.camera->Data().postEffects.enabled);
}

TEST(CameraComponentTest, MathsFollowTheTransformAndScreen)
{
    SmallWorld w;
    // The size is set on the class, not on one camera; 400 x 200 puts the centre at (200, 100),
    // and the camera at z = -10 sees the origin at depth 10.
    Camera::SetScreenSize(400, 200);
    const Vector3 centre = w.camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    w.cameraObject->GetTransform().SetPosition({0, 0, -20});
    EXPECT_NEAR(w.camera->WorldToViewportPoint({0, 0, 0}).z, 20.0f, 1e-4f);
    const Ray ray = w.camera->ScreenPointToRay({200, 100, 0});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    EXPECT_EQ(w.camera->PixelWidth(), 400);
}

TEST(MeshRendererTest, GetMaterialCopiesTheSharedMaterialOnce)
{
    SmallWorld w;
    auto shared = std::make_shared<Material>();
    shared->SetColor(Color::Red());
    w.ballRenderer->SetSharedMaterial(shared);
    auto* twinRenderer = w.world.CreateObject("Twin")->AddComponent<MeshRenderer>();
    twinRenderer->SetSharedMaterial(shared);
    // The first call makes a copy and puts it in the renderer's slot, so a second call finds it
    // there and SharedMaterial() returns it too.
    Material* own = w.ballRenderer->GetMaterial();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(w.ballRenderer->GetMaterial(), own);
    EXPECT_EQ(w.ballRenderer->SharedMaterial(), own);
    own->SetColor(Color::Blue());
    EXPECT_EQ(twinRenderer->SharedMaterial()->GetColor(), Color::Red());
}

TEST(RenderSystemTest, GathersEnabledRenderersOfItsWorldOnly)
{
    // The level is set on the class, so it is chosen here rather than left to whatever an earlier
    // test picked; the instance count below depends on a shadow pass.
    QualitySettings::SetQualityLevel("Beautiful");
    SmallWorld w;
    ParticleSystem* sparks = w.ball->AddComponent<ParticleSystem>();
    sparks->Emit(5);
    auto backend = std::make_unique<NullRenderBackend>();
    Renderer renderer(std::move(backend));
    RenderSystem system(renderer);
    w.world.AddSystem(&system);
    w.world.Step(1.0f / 60.0f);
    EXPECT_EQ(renderer.Stats().cameras, 1);
    EXPECT_EQ(renderer.Stats().instances, 2) << "the ball, into the shadow map and through the camera";
    EXPECT_GT(renderer.Stats().particles, 0);
    // Without the mesh the count falls to 0 although the object still has its particle system:
    // particles have a count of their own.
    w.ballRenderer->SetEnabled(false);
    w.world.Step(1.0f / 60.0f);
    EXPECT_EQ(renderer.Stats().instances, 0);
    w.ballRenderer->SetEnabled(true);
    {
        World other; // objects of another world stay out of this world's frame
        other.CreateObject("Stray")->AddComponent<Camera>();
        w.world.Step(1.0f / 60.0f);
        EXPECT_EQ(renderer.Stats().cameras, 1);
    }
    w.world.MakeCurrent();
    w.world.RemoveSystem(&system);
}

using RenderSystemScreenshotTest = RenderFixture;

TEST_F(RenderSystemScreenshotTest, SceneObjectsReachTheScreen)
{
    SmallWorld w;
    RenderSystem system(*m_renderer);
    w.world.AddSystem(&system);
    // Off centre in both axes, so a mirrored or swapped axis would put the ball on another pixel
    // than the one computed below.
    w.ball->GetTransform().SetPosition({2, 1, 0});
    w.world.Step(1.0f / 60.0f);
    PixelBuffer shot;
    ASSERT_TRUE(m_renderer->ReadPixels(shot));
    Save(shot, "render_system");
    const Vector3 at = w.camera->WorldToScreenPoint({2, 1, 0});
    const Color c = AtScreen(shot, at.x, at.y);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.g, 0.2f);
    EXPECT_LT(AtScreen(shot, 5, 5).r, 0.1f);
    w.world.RemoveSystem(&system);
}

TEST(RenderAssetsTest, MaterialFilesSetTheLookAndReportBadKeys)
{
    LogCapture log;
    // The second "smoothness" replaces the first when the text is parsed, so the loader sees
    // "high" and reports it. Parsing is told not to throw; bad text would give a discarded value
    // instead.
    const auto json = nlohmann::json::parse(R"({"shader": "Transparent", "color": [1, 0.5, 0, 0.4],
        "emission": [0.2, 0.2, 0.2], "smoothness": 0.9, "textureScale": [2, 3], "sparkle": 1,
        "smoothness": "high"})",
                                            nullptr, false);
    // Bad keys are logged and the good ones still apply. The three-number emission gets alpha 1.
    auto m = RenderAssets::ParseMaterial(json, "Materials/Glass", AssetDatabase::Instance());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetShader().Name(), "Transparent");
    EXPECT_EQ(m->GetColor(), Color(1, 0.5f, 0, 0.4f));
    EXPECT_EQ(m->Emission(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(m->TextureScale(), Vector2(2, 3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Materials/Glass: unknown material key \"sparkle\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Materials/Glass: \"smoothness\" must be a number"));
    // A document that is not an object gives no material at all.
    EXPECT_EQ(
        RenderAssets::ParseMaterial(nlohmann::json::array(), "Materials/List", AssetDatabase::Instance()),
        nullptr);
}

TEST(RenderAssetsTest, ComponentsAreRegisteredByName)
{
    RenderAssets::RegisterComponents(TypeRegistry::Instance());
    for (const char* name :
         {"Camera", "MeshFilter", "MeshRenderer", "Light", "ParticleSystem", "Antialiasing", "PostEffects"})
    {
        const TypeInfo* info = TypeRegistry::Instance().Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->addComponent) << name;
    }
    EXPECT_NE(TypeRegistry::Instance().Find("Camera")->FindField("m_fieldOfView"), nullptr);
}

} // namespace
} // namespace tw::test
