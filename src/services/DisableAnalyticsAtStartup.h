#pragma once

namespace tw
{

// Switches the engine's built-in analytics off before anything else runs.
class DisableAnalyticsAtStartup
{
public:
    // Run once at application start, before any scene object exists (the front end calls it
    // before it creates the world). Turns off the analytics' start-up initialisation, the
    // analytics themselves, performance reporting and device statistics, and turns on the
    // limit-user-tracking flag. Calling it again changes nothing.
    static void OnRuntimeMethodLoad();
};

} // namespace tw
