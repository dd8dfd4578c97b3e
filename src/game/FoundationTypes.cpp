/*
 * Enters the foundation components in the shared type registry under fixed names, once per
 * process.
 */
#include "game/FoundationTypes.h"

#include "game/DontDestroyOnLoad.h"
#include "game/Loader.h"
#include "game/Loading.h"
#include "game/LoadingController.h"
#include "game/Timer.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterFoundationTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    // The strings are the names scenes and templates use, so changing one breaks the data that
    // refers to it.
    registry.RegisterComponent<DontDestroyOnLoad>("DontDestroyOnLoad");
    registry.RegisterComponent<Timer>("Timer");
    registry.RegisterComponent<LoadingController>("LoadingController");
    registry.RegisterComponent<Loading>("Loading");
    registry.RegisterComponent<Loader>("Loader");
}

} // namespace tw
