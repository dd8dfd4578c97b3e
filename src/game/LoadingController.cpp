/*
 * Raises the pre-load event before passing the request to the world, so listeners run ahead of the
 * scene change.
 */
#include "game/LoadingController.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tw
{

void LoadingController::Load(std::string_view name)
{
    OnPreSceneLoad.Raise();
    GetGameObject().GetWorld().LoadScene(name);
}

void LoadingController::Load(int index)
{
    OnPreSceneLoad.Raise();
    GetGameObject().GetWorld().LoadScene(index);
}

} // namespace tw
