#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace tw
{

// Reads RIFF/WAVE files holding 16-bit PCM, mono or stereo: what our synthesiser writes.
// Anything else is refused with an error in the log ("file: what is wrong") and no clip.
class WavReader
{
public:
    static std::optional<AudioClip> ReadFile(const std::filesystem::path& path);
    // `sourceName` only names the data in error messages.
    static std::optional<AudioClip> Parse(std::span<const std::uint8_t> bytes, std::string_view sourceName);
};

} // namespace tw
