#pragma once

#include "platform/core/WorldSystem.h"

namespace tw
{

class TweenService;

// Drives a tween service from the frame loop: physics-step tweens in every fixed step, scaled and
// real-time tweens once per frame after the late updates.
class TweenSystem : public WorldSystem
{
public:
    explicit TweenSystem(TweenService& service) : m_service(service) {}
    void FixedStep(World& world, float fixedDeltaTime) override;
    void LateFrame(World& world) override;

private:
    TweenService& m_service;
};

} // namespace tw
