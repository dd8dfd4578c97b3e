/*
 * Registers this folder's component classes with the shared TypeRegistry, each under a string
 * equal to its class name. A static flag makes repeated calls harmless, so more than one caller
 * may ask for the registration.
 */
#include "balls/BallTypes.h"

#include "balls/Ball.h"
#include "balls/BallBounceParticles.h"
#include "balls/BallController.h"
#include "balls/BallEmitter.h"
#include "balls/BallGoal.h"
#include "balls/BallGoalLights.h"
#include "balls/BallGoalSuckVolume.h"
#include "balls/ChargeableLights.h"
#include "balls/ChargeableRedBlueLights.h"
#include "balls/ChargeableRedBlueLightsMulti.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterBallTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    // Set before the registrations, so any later call returns at once without registering a name
    // twice.
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    // The strings are separate from the C++ names: renaming a class leaves its registered name
    // unchanged, and a new component needs its own line here.
    registry.RegisterComponent<Ball>("Ball");
    registry.RegisterComponent<BallController>("BallController");
    registry.RegisterComponent<BallBounceParticles>("BallBounceParticles");
    registry.RegisterComponent<BallEmitter>("BallEmitter");
    registry.RegisterComponent<BallGoal>("BallGoal");
    registry.RegisterComponent<BallGoalLights>("BallGoalLights");
    registry.RegisterComponent<BallGoalSuckVolume>("BallGoalSuckVolume");
    registry.RegisterComponent<ChargeableLights>("ChargeableLights");
    registry.RegisterComponent<ChargeableRedBlueLights>("ChargeableRedBlueLights");
    registry.RegisterComponent<ChargeableRedBlueLightsMulti>("ChargeableRedBlueLightsMulti");
}

} // namespace tw
