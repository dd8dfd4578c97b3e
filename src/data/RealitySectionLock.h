#pragma once

#include <string>

namespace tw
{

class GameData;

// The REALITY section opens together with ORIGINAL area 8 (in-section index 7): once slots 0 to 4
// of ORIGINAL area 7 (index 6) are completed.
//
// The forms without a GameData use the first active GameData of the current world; with none,
// the section reads as locked and the lock text names no area.
class RealitySectionLock
{
public:
    static constexpr int COMPLETE_AREA_TO_UNLOCK_IDX = 6;

    static bool IsLocked();
    static bool IsLocked(const GameData& gameData);
    // The translation of "LOCKED_BY_AREA" with "{AREA_NAME}" replaced by the display name of
    // ORIGINAL area COMPLETE_AREA_TO_UNLOCK_IDX.
    static std::string LockText();
    static std::string LockText(const GameData& gameData);
};

} // namespace tw
