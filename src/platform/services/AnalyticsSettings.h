#pragma once

namespace tw
{

// The engine's built-in analytics switches. Nothing in this build collects or sends anything
// whichever way they are set; they exist so start-up code can turn them off explicitly and tests
// can see that it did. They start at the values an engine ships with (collection on, tracking
// unlimited), so turning them off is a deliberate act. Main thread only.
class AnalyticsSettings
{
public:
    // Whether the built-in analytics initialise themselves when the application starts.
    static bool InitializeOnStartup() { return s_initializeOnStartup; }
    static void SetInitializeOnStartup(bool on) { s_initializeOnStartup = on; }
    static bool Enabled() { return s_enabled; }
    static void SetEnabled(bool on) { s_enabled = on; }
    static bool PerformanceReportingEnabled() { return s_performanceReportingEnabled; }
    static void SetPerformanceReportingEnabled(bool on) { s_performanceReportingEnabled = on; }
    static bool LimitUserTracking() { return s_limitUserTracking; }
    static void SetLimitUserTracking(bool on) { s_limitUserTracking = on; }
    static bool DeviceStatsEnabled() { return s_deviceStatsEnabled; }
    static void SetDeviceStatsEnabled(bool on) { s_deviceStatsEnabled = on; }

    // Back to the shipped values (tests that run several starts in one process).
    static void RestoreDefaults();

private:
    static bool s_initializeOnStartup;
    static bool s_enabled;
    static bool s_performanceReportingEnabled;
    static bool s_limitUserTracking;
    static bool s_deviceStatsEnabled;
};

} // namespace tw
