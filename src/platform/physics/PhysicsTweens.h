#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace tw
{

class Rigidbody;
class TweenService;

// Tweens that move a body through the physics step, so what it pushes on its way feels it. They
// run on UpdateType::Fixed: TweenService::FixedUpdate advances them once per fixed step, and the
// tween system, added to the world before the physics system, does that before the world steps.
// Each advance calls MovePosition or MoveRotation; a kinematic body arrives at the end of the
// step, a dynamic one is teleported. The start value is the body's pose when the tween first
// advances (its transform, if game code moved that since the last step).
//
// The tweens target the body (TweenService::KillTarget(&body) ends them). A body destroyed
// mid-tween is simply no longer moved. Inside a sequence the sequence's update type decides: give
// the sequence UpdateType::Fixed too. Rotations take the shorter way.
class PhysicsTweens
{
public:
    static Tween Move(Rigidbody& body, const Vector3& target, float duration);
    static Tween Move(TweenService& service, Rigidbody& body, const Vector3& target, float duration);
    static Tween Rotate(Rigidbody& body, const Quaternion& target, float duration);
    static Tween Rotate(TweenService& service, Rigidbody& body, const Quaternion& target, float duration);
};

} // namespace tw
