/*
 * Declares a capsule collider described by centre, radius, height and axis. The getters return
 * unscaled values as set, and DescribeShape() applies the transform's scale.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace tw
{

class CapsuleCollider : public Collider
{
public:
    Vector3 Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return m_direction; }
    void SetDirection(CapsuleDirection direction);

    // Content fields: the collider's, then m_center, m_radius, m_height, m_direction.
    static void Describe(TypeDescriptor<CapsuleCollider>& d);

protected:
    ColliderDesc DescribeShape() const override;

private:
    Vector3 m_center;
    // Unscaled, like the height below; the two scale by different factors, so their ratio can
    // change under uneven scale.
    float m_radius = 0.5f;
    float m_height = 2.0f;
    CapsuleDirection m_direction = CapsuleDirection::YAxis;
};

} // namespace tw
