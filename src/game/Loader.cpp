/*
 * Moves on from the boot scene by requesting the scene SRScenes::Systems() names.
 */
#include "game/Loader.h"

#include "game/SRScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tw
{

void Loader::Start()
{
    GetGameObject().GetWorld().LoadScene(SRScenes::Systems().Name());
}

} // namespace tw
