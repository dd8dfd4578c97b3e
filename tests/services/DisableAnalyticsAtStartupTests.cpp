/*
 * Restores the shipped analytics settings, runs the startup hook and checks that the collection
 * switches are off and tracking is limited; the settings are static, so the defaults are restored
 * at the end for the tests that follow.
 */
#include "platform/services/AnalyticsSettings.h"
#include "services/DisableAnalyticsAtStartup.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

TEST(DisableAnalyticsAtStartupTest, TurnsEveryBuiltInCollectionOff)
{
    AnalyticsSettings::RestoreDefaults();
    ASSERT_TRUE(AnalyticsSettings::Enabled()) << "the shipped values collect, so the hook has work to do";

    DisableAnalyticsAtStartup::OnRuntimeMethodLoad();
    EXPECT_FALSE(AnalyticsSettings::InitializeOnStartup());
    EXPECT_FALSE(AnalyticsSettings::Enabled());
    EXPECT_FALSE(AnalyticsSettings::PerformanceReportingEnabled());
    EXPECT_TRUE(AnalyticsSettings::LimitUserTracking());
    EXPECT_FALSE(AnalyticsSettings::DeviceStatsEnabled());
    AnalyticsSettings::RestoreDefaults();
}

} // namespace
} // namespace tw
