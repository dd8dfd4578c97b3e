/*
 * Filters trigger entries down to balls and raises the event with the ball and this entry.
 */
#include "elements/PortalEntry.h"

#include "balls/Ball.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace tw
{

void PortalEntry::OnTriggerEnter(Collider& other)
{
    if (Ball* ball = other.GetGameObject().GetComponent<Ball>())
    {
        m_onBallEntered.Raise(*ball, *this);
    }
}

} // namespace tw
