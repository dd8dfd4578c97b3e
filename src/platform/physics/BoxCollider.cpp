/*
 * Holds a box in local units and reports it scaled by its transform. Setters store the new value
 * before calling Refresh().
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void BoxCollider::Describe(TypeDescriptor<BoxCollider>& d)
{
    d.Base<Collider>();
    d.Field("m_center", &BoxCollider::m_center);
    d.Field("m_size", &BoxCollider::m_size);
}

void BoxCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    Refresh();
}

void BoxCollider::SetSize(const Vector3& size)
{
    m_size = size;
    Refresh();
}

ColliderDesc BoxCollider::DescribeShape() const
{
    const Vector3 s = GetTransform().LossyScale();
    ColliderDesc desc;
    desc.shape = ColliderShape::Box;
    // Scaling is per axis: size (1, 2, 1) under scale (2, 1, 3) becomes (2, 2, 3).
    desc.center = Vector3::Scale(m_center, s);
    desc.size = Vector3::Scale(m_size, s);
    return desc;
}

} // namespace tw
