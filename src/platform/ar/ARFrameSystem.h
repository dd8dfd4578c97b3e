#pragma once

#include "platform/core/WorldSystem.h"

namespace tw
{

// Drives the installed AR platform once per frame, at the start of the frame with the frame's
// unscaled time, so its notifications (state changes, planes, camera frames, permission answers)
// reach the game's components before their Update.
class ARFrameSystem final : public WorldSystem
{
public:
    void BeginFrame(World& world) override;
};

} // namespace tw
