#pragma once

namespace tw
{

// Whether the game runs in AR mode and whether this build can. No state of its own.
class AR
{
public:
    // Whether the platform layer this run was built with has an AR session framework. The
    // desktop build's default layer has none (as on the phones the game ships to), so the AR
    // toggle hides itself and no session is ever started; the simulated session (--ar-sim)
    // reports support. Fixed for the run.
    static bool IsSupported();
    // True while the running AR system manager reports a session (ARSystemManager::AREnabled);
    // false when no manager exists (during boot, at shutdown, in a level started by itself).
    static bool Enabled();
};

} // namespace tw
