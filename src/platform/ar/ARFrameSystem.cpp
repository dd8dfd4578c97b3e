/*
 * Feeds the world clock's unscaled delta to whichever platform is installed when the frame begins.
 */
#include "platform/ar/ARFrameSystem.h"

#include "platform/ar/ARPlatform.h"
#include "platform/core/World.h"

namespace tw
{

void ARFrameSystem::BeginFrame(World& world)
{
    ARPlatform::Current().Update(world.Clock().unscaledDeltaTime);
}

} // namespace tw
