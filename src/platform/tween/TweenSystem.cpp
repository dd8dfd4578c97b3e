/*
 * Passes the world's fixed step and end-of-frame step on to the tween service, each with its own
 * delta times.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/World.h"
#include "platform/tween/TweenService.h"

namespace tw
{

void TweenSystem::FixedStep(World&, float fixedDeltaTime)
{
    m_service.FixedUpdate(fixedDeltaTime);
}

void TweenSystem::LateFrame(World& world)
{
    m_service.Update(world.Clock().deltaTime, world.Clock().unscaledDeltaTime);
}

} // namespace tw
