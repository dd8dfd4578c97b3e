// The services the boot brings up before anything else: the game controller's first phase makes
// the deep-link handler and starts the analytics client, and the boot waits for that client,
// polling once per frame, before its next phase.
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/DeepLinkDelivery.h"
#include "platform/store/SettingsStore.h"
#include "services/DeepLinks.h"
#include "support/GameStateGuard.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

class BootServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameTypes();
        AnalyticsServices::ResetForNewRun();
        // A new store replaces whatever an earlier test left installed, so the boot does not start
        // from that test's settings.
        SettingsStore::Install(std::make_unique<SettingsStore>());
        SceneLoader::Install(world);
    }
    void TearDown() override
    {
        // The analytics state and the launch link are process-wide and would otherwise reach the
        // next test.
        AnalyticsServices::ResetForNewRun();
        DeepLinkDelivery::SetLaunchLink("");
    }
    test::GameStateGuard globalState;
    World world;
    // Built over world and therefore declared after it.
    GameSystems systems = GameWorldBuilder(world).Build();
};

TEST_F(BootServicesTest, TheFirstPhaseMakesTheLinkHandlerAndWaitsAFewFramesForAnalytics)
{
    // Set before the controller exists, as a link that launches the game would be; the handler
    // made in the first frame has to pick it up.
    DeepLinks::SetLaunchLink("tumbleworks://event/ar");
    auto* controller = world.CreateObject("GameController")->AddComponent<GameController>();
    world.Step(1.0f / 60.0f);
    ASSERT_NE(DeepLinks::Instance(), nullptr) << "the first frame of the boot makes the link handler";
    EXPECT_NE(DeepLinks::Instance()->Link(), nullptr) << "the launching link is pending once it exists";
    EXPECT_FALSE(AnalyticsServices::IsInitialized()) << "initialisation completes elsewhere, later";
    EXPECT_EQ(controller->LoadPhase(), 0);

    // Starts at 1 because one step has already run. The limit of 60 ends the loop if the client
    // never becomes ready.
    int frames = 1;
    while (controller->LoadPhase() == 0 && frames < 60)
    {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_GT(frames, 1) << "the boot waits for the analytics client";
    // The extra frame is the first one, which starts the client; after it come at most
    // POLLS_TO_COMPLETE polls, one per frame.
    EXPECT_LE(frames, AnalyticsInitialization::POLLS_TO_COMPLETE + 1) << "for a few frames only";
    EXPECT_TRUE(AnalyticsServices::IsInitialized());
    EXPECT_EQ(AnalyticsServices::EnvironmentName(), "production");
    EXPECT_NE(controller->GetContinueController(), nullptr) << "and moves on to the continue controller";
}

} // namespace
} // namespace tw
