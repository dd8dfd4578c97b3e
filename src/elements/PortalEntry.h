#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Ball;

// The entry of a portal: its object's trigger collider reports every ball that enters it, in the
// physics step it first overlaps, through OnBallEntered(ball, this entry). The portal decides
// whether the ball is carried to the exit. Put it on an object without a rigid body so only its own
// trigger reports.
class PortalEntry : public Component
{
public:
    using BallEnteredEvent = Event<void(Ball&, PortalEntry&)>;

    EventSink<void(Ball&, PortalEntry&)> OnBallEntered() { return m_onBallEntered; }

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeDescriptor<PortalEntry>&) {}

private:
    BallEnteredEvent m_onBallEntered;
};

} // namespace tw
