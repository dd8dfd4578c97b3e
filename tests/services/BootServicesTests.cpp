// The services the boot brings up before anything else: the deep-link handler and the analytics
// client, whose initialisation the boot waits for, polling once per frame.
#include "platform/core/World.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/DeepLinkDelivery.h"
#include "services/DeepLinks.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

// Does what the boot's first phase does with these services, and notes the frame it moves on in.
class FirstBootPhase : public Component
{
public:
    explicit FirstBootPhase(std::string environment) : m_environment(std::move(environment)) {}

    void Start() override { StartRoutine(Run()); }

    Routine Run()
    {
        DeepLinks::Create("tumbleworks");
        m_analytics = AnalyticsServices::InitializeAsync({m_environment});
        co_await WaitUntil{[this]
                           {
                               return m_analytics.IsCompleted();
                           }};
        m_doneInFrame = Time::FrameCount();
    }

    std::string m_environment;
    AnalyticsInitialization m_analytics;
    int m_doneInFrame = -1;
};

class BootServicesTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { AnalyticsServices::ResetForNewRun(); }
    void TearDown() override
    {
        AnalyticsServices::ResetForNewRun();
        DeepLinkDelivery::SetLaunchLink("");
    }
    World world;
};

TEST_P(BootServicesTest, TheFirstPhaseWaitsAFewFramesForAnalyticsWhateverTheOutcome)
{
    DeepLinks::SetLaunchLink("tumbleworks://event/ar");
    auto* phase = world.CreateObject("GameController")->AddComponent<FirstBootPhase>(GetParam());
    int frames = 0;
    while (phase->m_doneInFrame < 0 && frames < 60)
    {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_GT(frames, 1) << "initialisation completes elsewhere, not in the call that starts it";
    EXPECT_LE(frames, AnalyticsInitialization::POLLS_TO_COMPLETE + 1) << "and within a few frames";
    EXPECT_EQ(AnalyticsServices::IsInitialized(), std::string(GetParam()) == "production");
    ASSERT_NE(DeepLinks::Instance(), nullptr);
    EXPECT_NE(DeepLinks::Instance()->Link(), nullptr)
        << "the launching link is pending once the handler exists";
}

INSTANTIATE_TEST_SUITE_P(Environments, BootServicesTest, ::testing::Values("production", ""),
                         [](const ::testing::TestParamInfo<const char*>& param)
                         { return std::string(*param.param ? "Succeeds" : "Fails"); });

} // namespace
} // namespace tw
