#pragma once

namespace tw
{

// Registers the balls-and-goals components (Ball, BallController, BallBounceParticles,
// BallEmitter, BallGoal, BallGoalLights, BallGoalSuckVolume, ChargeableLights,
// ChargeableRedBlueLights, ChargeableRedBlueLightsMulti) with the type registry so scenes and
// templates can name them. The level-data records need no registration: fields of their type read
// them through their Describe. Idempotent.
void RegisterBallTypes();

} // namespace tw
