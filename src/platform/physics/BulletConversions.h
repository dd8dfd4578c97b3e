/*
 * Copies components one for one in both directions, with no axis flip or change of unit.
 */
#pragma once

// Our maths types to Bullet's and back, for the Bullet backend of PhysicsWorld only.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <LinearMath/btTransform.h>

namespace tw
{

inline btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Pose& p)
{
    // Normalising also turns a near-zero quaternion into the identity, which Bullet could not
    // convert to a basis.
    return btTransform(ToBt(p.rotation.Normalized()), ToBt(p.position));
}
inline Pose FromBt(const btTransform& t)
{
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

inline bool IsIdentity(const btTransform& t)
{
    // The origin is compared with a tolerance but the basis exactly, so even a tiny rotation
    // counts as not identity.
    return t.getOrigin().fuzzyZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

} // namespace tw
