/*
 * Runs the start-up registration for the whole program, delegating to one function per module and
 * registering GameController directly. Layer names reach the scene loader first, then the render
 * components and loaders, then the types of the other modules. The results live in shared
 * instances, so the function returns nothing and a static flag is its whole state.
 */
#include "game/GameTypes.h"

#include "ar/ARModeTypes.h"
#include "balls/BallTypes.h"
#include "data/DataTypes.h"
#include "device/DeviceTypes.h"
#include "elements/ElementTypes.h"
#include "game/FoundationTypes.h"
#include "game/GameController.h"
#include "game/SRLayers.h"
#include "input/InputTypes.h"
#include "level/LevelTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UITypes.h"
#include "services/ServiceTypes.h"
#include "tutorials/TutorialTypes.h"
#include "ui/UIFrameworkTypes.h"
#include "ui/screens/ScreenTypes.h"

namespace tw
{

void RegisterGameTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    // Set before the work starts, so a call made from inside one of the registrations below
    // returns at once instead of starting over.
    s_done = true;
    std::vector<std::pair<std::string, int>> layers;
    for (const auto& entry : SRLayers::Entries())
    {
        // The names are copied into strings of their own because the list is handed over to the
        // loader on the next step.
        layers.emplace_back(std::string(entry.Name()), entry.Number());
    }
    SceneLoader::SetLayerNames(std::move(layers));
    RenderAssets::RegisterComponents(TypeRegistry::Instance());
    RenderAssets::RegisterLoaders(AssetDatabase::Instance());
    RegisterPhysicsTypes();
    RegisterUITypes();
    RegisterFoundationTypes();
    RegisterBallTypes();
    RegisterElementTypes();
    RegisterDataTypes();
    RegisterInputTypes();
    RegisterDeviceTypes();
    RegisterServiceTypes();
    RegisterUIFrameworkTypes();
    RegisterScreenTypes();
    RegisterTutorialTypes();
    TypeRegistry::Instance().RegisterComponent<GameController>("GameController");
    RegisterLevelTypes();
    RegisterARTypes();
}

} // namespace tw
