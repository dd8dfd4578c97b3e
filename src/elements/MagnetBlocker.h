#pragma once

#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Shields balls from magnets: a ball staying in this object's trigger collider is marked as
// inside a magnet blocker (Ball::IsInMagnetBlocker) in every physics step, and unmarked when it
// leaves. Magnets neither pull nor damp a marked ball. Put it on an object without a rigid body
// so only its own trigger reports.
class MagnetBlocker : public Component
{
public:
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeDescriptor<MagnetBlocker>&) {}
};

} // namespace tw
