/*
 * Writes five fixed values through static setters and keeps no state of its own, so the order of
 * calls does not affect the result.
 */
#include "services/DisableAnalyticsAtStartup.h"

#include "platform/services/AnalyticsSettings.h"

namespace tw
{

void DisableAnalyticsAtStartup::OnRuntimeMethodLoad()
{
    AnalyticsSettings::SetInitializeOnStartup(false);
    AnalyticsSettings::SetEnabled(false);
    AnalyticsSettings::SetPerformanceReportingEnabled(false);
    AnalyticsSettings::SetLimitUserTracking(true);
    AnalyticsSettings::SetDeviceStatsEnabled(false);
}

} // namespace tw
