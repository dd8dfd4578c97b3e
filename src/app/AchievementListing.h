#pragma once

#include <cstdio>
#include <filesystem>

namespace tw
{

// `tumbleworks --achievements`: writes one line "achievement <NAME> <percent>" per achievement of
// the game, in the game's order, from the settings store file at `storePath` (0 for an achievement
// with nothing stored, and for all of them when the file does not exist). The file is only read.
// Returns the exit code (0).
int PrintAchievements(const std::filesystem::path& storePath, std::FILE* out);

} // namespace tw
