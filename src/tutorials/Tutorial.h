#pragma once

#include "platform/core/Component.h"

namespace tw
{

class LevelCameras;

// One tutorial panel below the Tutorials component of the HUD. Tutorials calls Initialise once
// per reset (before the panel is first shown; the panel's own Awake may not have run yet, since
// panels sit inactive), then Show when the panel comes up, IsComplete every frame once it may
// close, and Hide after it has faded out. Show and Hide activate and deactivate the panel.
class Tutorial : public Component
{
public:
    virtual void Initialise() = 0;
    // `cameras` are the level's (null in a level without a camera rig); no kind needs them.
    virtual void Show(LevelCameras* cameras) = 0;
    virtual void Hide() = 0;
    // Whether the player has done what the panel asks.
    virtual bool IsComplete() const = 0;
};

} // namespace tw
