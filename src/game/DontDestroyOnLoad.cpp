/*
 * Hands the component's object to the world's keep-alive call on waking.
 */
#include "game/DontDestroyOnLoad.h"

#include "platform/core/World.h"

namespace tw
{

void DontDestroyOnLoad::Awake()
{
    GetGameObject().GetWorld().DontDestroyOnLoad(GetGameObject());
}

} // namespace tw
