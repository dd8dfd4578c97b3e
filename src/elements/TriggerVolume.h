#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Reports what its object's trigger collider overlaps: OnVolumeEntered in the physics step a
// collider first overlaps, OnVolumeStay in every later step it still overlaps.
// Put it on an object of its own without a rigid body, so only its own trigger reports.
class TriggerVolume : public Component
{
public:
    using VolumeEvent = Event<void(Collider&)>;

    EventSink<void(Collider&)> OnVolumeEntered() { return m_onVolumeEntered; }
    EventSink<void(Collider&)> OnVolumeStay() { return m_onVolumeStay; }

    void OnTriggerEnter(Collider& other) override { m_onVolumeEntered.Raise(other); }
    void OnTriggerStay(Collider& other) override { m_onVolumeStay.Raise(other); }

    static void Describe(TypeDescriptor<TriggerVolume>&) {}

private:
    VolumeEvent m_onVolumeEntered;
    VolumeEvent m_onVolumeStay;
};

} // namespace tw
