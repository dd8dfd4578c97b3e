#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void SphereCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    Refresh();
}

void SphereCollider::SetRadius(float radius)
{
    m_radius = radius;
    Refresh();
}

ColliderDesc SphereCollider::Describe() const
{
    const Vector3 s = GetTransform().LossyScale();
    ColliderDesc desc;
    desc.shape = ColliderShape::Sphere;
    desc.center = Vector3::Scale(m_center, s);
    desc.radius = m_radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return desc;
}

} // namespace tw
