/*
 * Describes a sphere to the physics code from a local centre, a radius and the object's scale;
 * both setters store their value and then call Refresh.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void SphereCollider::Describe(TypeDescriptor<SphereCollider>& d)
{
    d.Base<Collider>();
    d.Field("m_center", &SphereCollider::m_center);
    d.Field("m_radius", &SphereCollider::m_radius);
}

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

ColliderDesc SphereCollider::DescribeShape() const
{
    const Vector3 s = GetTransform().LossyScale();
    ColliderDesc desc;
    desc.shape = ColliderShape::Sphere;
    desc.center = Vector3::Scale(m_center, s);
    // A sphere cannot stretch, so the largest scale counts, without its sign: radius 0.5 under
    // scale (1,-3,2) becomes 1.5.
    desc.radius = m_radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return desc;
}

} // namespace tw
