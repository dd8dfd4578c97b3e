/*
 * Hands the view over from the intro viewpoint to the game one, switching both objects off before
 * turning one on so that the two are not active together.
 */
#include "level/LevelCameras.h"

#include "level/LevelCamera.h"
#include "platform/core/GameObject.h"

namespace tw
{

void LevelCameras::Awake()
{
    LevelCamera* intro = m_introCamera.Get();
    LevelCamera* game = m_gameCamera.Get();
    if (intro)
    {
        intro->Init();
    }
    if (game)
    {
        game->Init();
    }
    if (intro)
    {
        intro->GetGameObject().SetActive(false);
    }
    if (game)
    {
        game->GetGameObject().SetActive(false);
    }
    if (intro)
    {
        intro->GetGameObject().SetActive(true);
    }
}

void LevelCameras::TweenToGameCamera(float duration, Action completeCallback)
{
    LevelCamera* intro = m_introCamera.Get();
    LevelCamera* game = m_gameCamera.Get();
    // Without a game viewpoint nothing switches and completeCallback is not called.
    if (!game)
    {
        return;
    }
    game->GetGameObject().SetActive(false);
    if (intro)
    {
        intro->GetGameObject().SetActive(false);
    }
    game->GetGameObject().SetActive(true);
    if (intro)
    {
        // Must precede the tween, which starts from the camera's current pose. Without an intro
        // the glide starts where the game camera stands.
        game->Match(*intro);
    }
    game->TweenToResetPosition(duration, std::move(completeCallback));
}

void LevelCameras::ResetGameCamera()
{
    if (LevelCamera* game = m_gameCamera.Get())
    {
        game->ResetCamera();
    }
}

} // namespace tw
