#pragma once

#include "platform/core/Component.h"
#include "platform/scene/ResourceEntry.h"

#include <span>

namespace tw
{

// A level object that plays sounds of its own without being an interactive element. It names
// the sound-group templates (catalogue entries of Templates/Audio/SoundGroups) it needs; the
// level's LevelAudio collects them on the level's first frame, before OnLevelInit, and creates
// each distinct one once for the level. Objects in the scene at that moment count, inactive ones
// included.
class HasLevelAudio : public Component
{
public:
    // The span points at static storage, so it stays valid for the whole run.
    virtual std::span<const ResourceEntry> AudioResources() const = 0;
};

} // namespace tw
