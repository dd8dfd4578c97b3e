#pragma once

#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Ball;
class PortalEntry;

// The exit of a portal, where carried balls come out.
class PortalExit : public Component
{
public:
    // Moves the ball from `entry` to this exit: it keeps its place and velocity relative to the
    // portal face (the entry's local frame becomes the exit's, scale included), except that the
    // velocity along the local y axis is reversed, so a ball going into the entry face comes out of
    // the exit face. Body, transform and velocity change at once.
    void EmitBall(Ball& ball, const PortalEntry& entry) const;

    static void Describe(TypeDescriptor<PortalExit>&) {}
};

} // namespace tw
