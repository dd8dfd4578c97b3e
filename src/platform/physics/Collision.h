#pragma once

#include "platform/physics/PhysicsTypes.h"

#include <span>

namespace tw
{

class Collider;
class Rigidbody;
class GameObject;

// What OnCollisionEnter/Stay/Exit receive: the other side of the contact as seen from the
// receiving collider. Valid only during the call.
struct Collision
{
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, or null for a static collider
    GameObject* gameObject = nullptr;
    // Normals point from the other collider towards the receiving one. Empty on exit.
    std::span<const ContactPoint> contacts;
    // Impulse the solver applied to the receiving side this step.
    Vector3 impulse;
    // Velocity of the receiving side relative to the other.
    Vector3 relativeVelocity;
};

} // namespace tw
