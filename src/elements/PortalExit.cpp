#include "elements/PortalExit.h"

#include "balls/Ball.h"
#include "elements/PortalEntry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

void PortalExit::EmitBall(Ball& ball, const PortalEntry& entry) const
{
    const Transform& from = entry.GetTransform();
    const Transform& to = GetTransform();
    Transform& ballTransform = ball.GetTransform();
    Rigidbody* body = ball.RigidBody();
    if (body == nullptr)
    {
        ballTransform.SetPosition(to.TransformPoint(from.InverseTransformPoint(ballTransform.Position())));
        return;
    }
    // Read and move the body itself: while contacts are reported its transform may still hold the
    // pose of the step before, and the step's write-back would undo a move of the transform alone.
    const Vector3 position = to.TransformPoint(from.InverseTransformPoint(body->Position()));
    ballTransform.SetPositionAndRotation(position, body->Rotation());
    body->SyncTransform();

    Vector3 v = from.WorldToLocalMatrix().MultiplyVector(body->Velocity());
    v.y = -v.y;
    body->SetVelocity(to.TransformVector(v));
}

} // namespace tw
