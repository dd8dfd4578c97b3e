/*
 * Holds the starting value of each switch twice, in its definition and in RestoreDefaults();
 * change both together, or a restore will differ from a fresh start.
 */
#include "platform/services/AnalyticsSettings.h"

namespace tw
{

bool AnalyticsSettings::s_initializeOnStartup = true;
bool AnalyticsSettings::s_enabled = true;
bool AnalyticsSettings::s_performanceReportingEnabled = true;
bool AnalyticsSettings::s_limitUserTracking = false;
bool AnalyticsSettings::s_deviceStatsEnabled = true;

void AnalyticsSettings::RestoreDefaults()
{
    s_initializeOnStartup = true;
    s_enabled = true;
    s_performanceReportingEnabled = true;
    s_limitUserTracking = false;
    s_deviceStatsEnabled = true;
}

} // namespace tw
