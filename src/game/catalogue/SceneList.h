#pragma once

#include "game/catalogue/SceneEntry.h"

#include <span>
#include <string_view>

namespace tw
{

// Lookups over a list of scene entries in build-index order (SRScenes::Entries()).
class SceneList
{
public:
    // The build index of the entry named exactly sceneName (case-sensitive). When no entry has that
    // name, the first entry's index (the boot scene, 0), so a stale or misspelt reference loads the
    // boot scene rather than nothing; -1 only for an empty list.
    static constexpr int BuildIndexFromName(std::span<const SceneEntry> scenes, std::string_view sceneName)
    {
        if (scenes.empty())
        {
            return -1;
        }
        int index = scenes.front().BuildIndex();
        // Names are unique, so the last match is the only one.
        for (const SceneEntry& scene : scenes)
        {
            if (scene.Name() == sceneName)
            {
                index = scene.BuildIndex();
            }
        }
        return index;
    }
};

} // namespace tw
