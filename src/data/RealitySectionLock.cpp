/*
 * Derives the section's lock and its explanatory text from two neighbouring areas of ORIGINAL: the
 * text names the area to complete, while the state is read from the area after it, whose own lock
 * opens on that completion.
 */
#include "data/RealitySectionLock.h"

#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"

#include <string_view>

namespace tw
{

namespace
{
const GameData* FindGameData()
{
    return World::HasCurrent() ? World::Current().FindFirstObjectOfType<GameData>() : nullptr;
}

std::string LockTextFor(std::string_view areaName)
{
    constexpr std::string_view AREA_NAME_PLACEHOLDER = "{AREA_NAME}";
    std::string text = Localization::Instance().Translate("LOCKED_BY_AREA");
    // The search resumes after the inserted name, so a name that itself contained the placeholder
    // would not be expanded again and the loop ends.
    for (size_t at = text.find(AREA_NAME_PLACEHOLDER); at != std::string::npos;
         at = text.find(AREA_NAME_PLACEHOLDER, at + areaName.size()))
    {
        text.replace(at, AREA_NAME_PLACEHOLDER.size(), areaName);
    }
    return text;
}
} // namespace

bool RealitySectionLock::IsLocked()
{
    const GameData* gameData = FindGameData();
    return gameData == nullptr || IsLocked(*gameData);
}

bool RealitySectionLock::IsLocked(const GameData& gameData)
{
    const LevelAreaData* area =
        gameData.AreaData(GameData::SECTION::ORIGINAL, COMPLETE_AREA_TO_UNLOCK_IDX + 1);
    // An area that cannot be found counts as locked, so incomplete data does not open the section.
    return area == nullptr || area->IsLocked();
}

std::string RealitySectionLock::LockText()
{
    const GameData* gameData = FindGameData();
    return gameData != nullptr ? LockText(*gameData) : LockTextFor("");
}

std::string RealitySectionLock::LockText(const GameData& gameData)
{
    const LevelAreaData* area = gameData.AreaData(GameData::SECTION::ORIGINAL, COMPLETE_AREA_TO_UNLOCK_IDX);
    return LockTextFor(area != nullptr ? std::string_view(area->Name()) : std::string_view());
}

} // namespace tw
