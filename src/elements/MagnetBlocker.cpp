/*
 * Keeps the magnet-blocker mark on balls up to date from trigger callbacks; colliders whose object
 * has no Ball are ignored.
 */
#include "elements/MagnetBlocker.h"

#include "balls/Ball.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace tw
{

void MagnetBlocker::OnTriggerStay(Collider& other)
{
    if (Ball* ball = other.GetGameObject().GetComponent<Ball>())
    {
        ball->SetIsInMagnetBlocker(true);
    }
}

void MagnetBlocker::OnTriggerExit(Collider& other)
{
    if (Ball* ball = other.GetGameObject().GetComponent<Ball>())
    {
        ball->SetIsInMagnetBlocker(false);
    }
}

} // namespace tw
