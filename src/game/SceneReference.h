#pragma once

#include <string>
#include <string_view>

namespace tw
{

template <typename T> class TypeDescriptor;

// A scene named in content, by the name the scene catalogue lists (data assets write it as
// {"Name": "L01_01"}).
struct SceneReference
{
    std::string Name;

    // The build index of the catalogue scene named exactly `sceneName` (case-sensitive); the first
    // scene's index (0, the boot scene) when none is, so a stale name loads the boot scene.
    static int SceneIndexFromName(std::string_view sceneName);

    static void Describe(TypeDescriptor<SceneReference>& d);
};

} // namespace tw
