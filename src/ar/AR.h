#pragma once

namespace tw
{

// Whether the game runs in AR mode and whether this build can. No state of its own.
class AR
{
public:
    // AR support is fixed when the game is built. The desktop build has no AR session framework,
    // so the AR toggle hides itself and no session is ever started.
    static constexpr bool SUPPORTED = false;

    static constexpr bool IsSupported() { return SUPPORTED; }
    // True while the running AR system manager reports a session (ARSystemManager::AREnabled);
    // false when no manager exists (during boot, at shutdown, in a level started by itself).
    static bool Enabled();
};

} // namespace tw
