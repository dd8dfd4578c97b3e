/*
 * Builds tweens that read a body's pose through a getter and drive it through a setter, both
 * handed to the tween service. The overloads without a service forward to the shared TweenService
 * instance. The two lambdas hold a Ref instead of the reference they were given, and test it at
 * each use, because the body may be destroyed while the tween is alive.
 */
#include "platform/physics/PhysicsTweens.h"

#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenService.h"

namespace tw
{

Tween PhysicsTweens::Move(Rigidbody& body, const Vector3& target, float duration)
{
    return Move(TweenService::Instance(), body, target, duration);
}

Tween PhysicsTweens::Move(TweenService& service, Rigidbody& body, const Vector3& target, float duration)
{
    const Ref<Rigidbody> ref(&body);
    return service
        .To(
            [ref]
            {
                Rigidbody* b = ref.Get();
                if (b == nullptr)
                {
                    // The getter must return some value; this zero never reaches a body, since the
                    // setter tests the same Ref and does nothing.
                    return Vector3{};
                }
                // Must come before the read, or a transform moved by game code since the last step
                // would be missed and the tween would start from the old pose.
                b->SyncTransform();
                return b->Position();
            },
            [ref](const Vector3& position)
            {
                if (Rigidbody* b = ref.Get())
                {
                    b->MovePosition(position);
                }
            },
            target, duration)
        .SetUpdate(UpdateType::Fixed)
        .SetTarget(&body);
}

Tween PhysicsTweens::Rotate(Rigidbody& body, const Quaternion& target, float duration)
{
    return Rotate(TweenService::Instance(), body, target, duration);
}

Tween PhysicsTweens::Rotate(TweenService& service, Rigidbody& body, const Quaternion& target, float duration)
{
    const Ref<Rigidbody> ref(&body);
    return service
        .To(
            [ref]
            {
                Rigidbody* b = ref.Get();
                if (b == nullptr)
                {
                    return Quaternion::Identity();
                }
                b->SyncTransform();
                return b->Rotation();
            },
            [ref](const Quaternion& rotation)
            {
                if (Rigidbody* b = ref.Get())
                {
                    b->MoveRotation(rotation);
                }
            },
            target, duration)
        .SetUpdate(UpdateType::Fixed)
        .SetTarget(&body);
}

} // namespace tw
