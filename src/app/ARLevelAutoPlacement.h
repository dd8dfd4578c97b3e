#pragma once

namespace tw
{

// For a level run by itself on the simulated AR session (--ar-sim with --level): such a run has no
// level intro whose toggle would switch AR mode on, so once the game has booted it starts the
// session at once and, as soon as the session has found a floor, stands the level's origin marker
// where the screen centre meets it (or at the floor's centre), as a Done on the setup screen would.
// Call Update after every frame.
class ARLevelAutoPlacement
{
public:
    void Update();
    bool Placed() const { return m_placed; }

private:
    bool m_started = false;
    bool m_placed = false;
    bool m_failed = false;
};

} // namespace tw
