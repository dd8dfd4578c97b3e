/*
 * Checks the loading canvas against a boot status that the tests control, and the registration of
 * the basic components. The canvas is built from JSON through the scene loader, so its references
 * to the indicator images are resolved as in real content. Each test writes the shared status,
 * steps the world once so that the component polls it through the installed provider, and then
 * reads the indicator alphas or whether the canvas is active.
 */
#include "game/FoundationTypes.h"
#include "game/GameTypes.h"
#include "game/Loading.h"
#include "game/Timer.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

// Kept at file level because the provider is a plain function pointer and cannot carry a reference
// to the fixture.
BootStatus s_status;
BootStatus ReadStatus()
{
    return s_status;
}

// The boot scene's loading canvas as content writes it: five indicator images and the canvas.
constexpr const char* LOADING_CANVAS = R"({
  "objects": [
    { "id": 1, "name": "LoadingCanvas",
      "components": [
        { "type": "Canvas" },
        { "id": 2, "type": "Loading",
          "fields": { "m_loadingIndicators": [{ "ref": 11 }, { "ref": 12 }, { "ref": 13 }, { "ref": 14 }, { "ref": 15 }],
                      "m_countainingCanvas": { "ref": 1 } } }
      ],
      "children": [
        { "name": "I0", "components": [ { "id": 11, "type": "Image" } ] },
        { "name": "I1", "components": [ { "id": 12, "type": "Image" } ] },
        { "name": "I2", "components": [ { "id": 13, "type": "Image" } ] },
        { "name": "I3", "components": [ { "id": 14, "type": "Image" } ] },
        { "name": "I4", "components": [ { "id": 15, "type": "Image" } ] }
      ] }
  ]
})";

class LoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameTypes();
        // Cleared for each test, since the value would otherwise remain from the one before.
        s_status = {};
        Loading::SetBootStatusProvider(&ReadStatus);
        test::LogCapture log;
        ASSERT_EQ(
            SceneLoader::BuildObjects(world, nlohmann::json::parse(LOADING_CANVAS), "Systems.scene.json"), 0);
        canvas = world.Find("LoadingCanvas");
        ASSERT_NE(canvas, nullptr);
        loading = canvas->GetComponent<Loading>();
        ASSERT_NE(loading, nullptr);
    }
    // The provider is static and would stay installed for later tests that step a loading canvas.
    void TearDown() override { Loading::SetBootStatusProvider(nullptr); }

    World world;
    // Both pointers refer to objects that live in the world above; the fixture does not own them.
    GameObject* canvas = nullptr;
    Loading* loading = nullptr;
};

TEST_F(LoadingTest, PhaseKLightsTheFirstKIndicators)
{
    ASSERT_EQ(loading->IndicatorCount(), 5);
    EXPECT_EQ(loading->ContainingCanvas(), canvas);
    // Goes from none lit to all five, and 9 checks that a phase beyond the number of indicators
    // just leaves all of them lit.
    for (int phase : {0, 1, 3, 5, 9})
    {
        s_status = {false, phase};
        world.Step(0.016f);
        for (int i = 0; i < loading->IndicatorCount(); ++i)
        {
            // Indicators count from 0, so phase 3 lights 0, 1 and 2 and leaves 3 and 4 dimmed.
            const float expected = i < phase ? Loading::ACTIVATED_ALPHA : Loading::DEACTIVATED_ALPHA;
            EXPECT_FLOAT_EQ(loading->IndicatorAlpha(i), expected) << "phase " << phase << ", indicator " << i;
        }
    }
    EXPECT_TRUE(canvas->ActiveSelf()) << "shown while booting";
}

TEST_F(LoadingTest, LoadedHidesTheCanvasAndLeavesTheIndicators)
{
    s_status = {false, 3};
    world.Step(0.016f);
    // The first step lights three indicators while booting; only the loaded flag changes here, so
    // the hidden canvas is due to that flag alone. Indicators 2 and 3 lie on either side of the
    // lit boundary and must stay as they were.
    s_status = {true, 3};
    world.Step(0.016f);
    EXPECT_FALSE(canvas->ActiveSelf());
    EXPECT_FLOAT_EQ(loading->IndicatorAlpha(2), Loading::ACTIVATED_ALPHA);
    EXPECT_FLOAT_EQ(loading->IndicatorAlpha(3), Loading::DEACTIVATED_ALPHA);
}

TEST_F(LoadingTest, WithoutAProviderNothingChanges)
{
    // Removed before the first step, so no status has ever been applied and the images still have
    // their full alpha.
    Loading::SetBootStatusProvider(nullptr);
    world.Step(0.016f);
    for (int i = 0; i < loading->IndicatorCount(); ++i)
    {
        EXPECT_FLOAT_EQ(loading->IndicatorAlpha(i), 1.0f) << "authored alpha kept";
    }
    EXPECT_TRUE(canvas->ActiveSelf());
    // The valid indices are 0 to 4; one below and one above give 0 instead of reading outside the
    // list.
    EXPECT_EQ(loading->IndicatorAlpha(-1), 0.0f);
    EXPECT_EQ(loading->IndicatorAlpha(5), 0.0f);
}

TEST(FoundationTypes, ScenesCanNameEveryFoundationComponent)
{
    RegisterFoundationTypes();
    RegisterFoundationTypes(); // idempotent
    for (const char* name : {"DontDestroyOnLoad", "Timer", "LoadingController", "Loading", "Loader"})
    {
        const TypeInfo* info = TypeRegistry::Instance().Find(name);
        ASSERT_NE(info, nullptr) << name;
        // Being known by name is not enough: the entry must also hold the function that adds the
        // component to an object.
        EXPECT_TRUE(info->addComponent) << name;
    }
    World world;
    test::LogCapture log;
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "T", "components": [
        {"type": "Timer", "fields": {"m_target": 2.5, "m_useScaledTime": true, "m_running": true}}]}]})");
    EXPECT_EQ(SceneLoader::BuildObjects(world, scene, "timer.scene.json"), 0);
    auto* timer = world.Find("T")->GetComponent<Timer>();
    ASSERT_NE(timer, nullptr);
    // Both values differ from what an untouched timer would be expected to hold, and no step runs,
    // so they come straight from the scene's fields.
    EXPECT_FLOAT_EQ(timer->Target(), 2.5f);
    EXPECT_TRUE(timer->IsRunning());
}

} // namespace
} // namespace tw
