#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tw
{

// The whole of a regular file, read in one go; nothing when it is missing, is not a regular file
// or cannot be read. Callers say what was wrong in their own words. The size comes from the file
// system, so files it reports as empty though they are not (those under /proc) read as empty.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);

} // namespace tw
