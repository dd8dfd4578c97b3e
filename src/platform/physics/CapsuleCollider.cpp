/*
 * Stores a capsule in local units and turns it into a world-scaled description on request. Each
 * setter stores its value before calling Refresh().
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void CapsuleCollider::Describe(TypeDescriptor<CapsuleCollider>& d)
{
    d.Base<Collider>();
    d.Field("m_center", &CapsuleCollider::m_center);
    d.Field("m_radius", &CapsuleCollider::m_radius);
    d.Field("m_height", &CapsuleCollider::m_height);
    d.Field("m_direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    Refresh();
}

void CapsuleCollider::SetRadius(float radius)
{
    m_radius = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = height;
    Refresh();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction)
{
    m_direction = direction;
    Refresh();
}

ColliderDesc CapsuleCollider::DescribeShape() const
{
    const Vector3 s = GetTransform().LossyScale();
    const int axis = static_cast<int>(m_direction) % 3;
    const float along = std::fabs(s[axis]);
    // A capsule's cross-section stays round, so the larger of the two sideways scales is used.
    // Along axis 1 with scale (2, 3, -4), along is 3 and across is 4, so radius 0.5 and height 2
    // become 2 and 6.
    const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    ColliderDesc desc;
    desc.shape = ColliderShape::Capsule;
    desc.center = Vector3::Scale(m_center, s);
    desc.radius = m_radius * across;
    desc.height = m_height * along;
    desc.direction = m_direction;
    return desc;
}

} // namespace tw
