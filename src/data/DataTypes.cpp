/*
 * Makes the content types known to the type registry by name, behind a guard that lets the work
 * run once.
 */
#include "data/DataTypes.h"

#include "data/ContinueController.h"
#include "data/GameData.h"
#include "data/GameInfoData.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "data/SceneData.h"
#include "data/TutorialData.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterDataTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    // Set before the registrations, so a later call returns at once.
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    // Names are passed without values, so their order matters; the SECTION list, for one, follows
    // its enumerators in order, the closing count included.
    RegisterEnum<LevelData::Medal>({"NoMedal", "Bronze", "Silver", "Gold", "NumMedalTypes"});
    RegisterEnum<GameData::SECTION>({"ORIGINAL", "BLACK", "REALITY", "NUM_SECTIONS"});
    RegisterEnum<TutorialData::Type>(
        {"RedButton", "BlueButton", "Power", "ColourChange", "ColourChangeReminder", "AllTutorialsComplete"});
    registry.RegisterDataAsset<SceneData>("SceneData");
    registry.RegisterDataAsset<LevelData>("LevelData");
    registry.RegisterDataAsset<LevelAreaData>("LevelAreaData");
    registry.RegisterDataAsset<GameInfoData>("GameInfoData");
    registry.RegisterComponent<GameData>("GameData");
    registry.RegisterComponent<ContinueController>("ContinueController");
}

} // namespace tw
