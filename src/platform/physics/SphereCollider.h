/*
 * Declares a collider whose shape is a sphere, held as a centre and radius before the object's
 * scale is applied.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace tw
{

class SphereCollider : public Collider
{
public:
    Vector3 Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    // Content fields: the collider's, then m_center, m_radius.
    static void Describe(TypeDescriptor<SphereCollider>& d);

protected:
    ColliderDesc DescribeShape() const override;

private:
    Vector3 m_center;
    // Scaled only in DescribeShape, so Radius() returns the unscaled value.
    float m_radius = 0.5f;
};

} // namespace tw
