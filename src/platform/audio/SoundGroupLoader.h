#pragma once

#include "platform/audio/SoundGroupDesc.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tw
{

// Reads sound-group descriptors, "<Name>.group.json" files such as
//   { "clips": ["Templates/Audio/Clips/BallCollision1", ...], "variation": "random",
//     "volume": 0.8, "pitch": 1.0, "pitchVariation": 0.05, "bus": "LevelFx", "voiceLimit": 6,
//     "loop": false }
// The group is named after the file. Only "clips" is required; every other field has the
// SoundGroupDesc default. A descriptor with a wrong field is refused whole: the log gets
// "file: what is wrong" and there is no group.
class SoundGroupLoader
{
public:
    static constexpr std::string_view FILE_SUFFIX = ".group.json";

    static std::optional<SoundGroupDesc> LoadFile(const std::filesystem::path& path);
    // `sourceName` names the text in error messages; `name` becomes the group's name.
    static std::optional<SoundGroupDesc> Parse(std::string_view text, std::string_view sourceName,
                                               std::string_view name);
    // Every "*.group.json" directly in `folder`, sorted by name; bad ones are skipped.
    static std::vector<SoundGroupDesc> LoadFolder(const std::filesystem::path& folder);
    // "Flipper" for ".../Flipper.group.json"; empty when the file name has another suffix.
    static std::string GroupNameFromPath(const std::filesystem::path& path);
};

} // namespace tw
