/*
 * Registers the render components, asset loaders and foundation types in the shared registries; a
 * static flag, set before the work starts, makes repeated calls harmless no-ops.
 */
#include "app/GameTypes.h"

#include "game/FoundationTypes.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterGameTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    RenderAssets::RegisterComponents(TypeRegistry::Instance());
    RenderAssets::RegisterLoaders(AssetDatabase::Instance());
    RegisterFoundationTypes();
}

} // namespace tw
