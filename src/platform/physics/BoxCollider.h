/*
 * Declares a box-shaped collider whose centre and size are unscaled; the transform's scale enters
 * only in DescribeShape(), so the getters return what was set.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace tw
{

class BoxCollider : public Collider
{
public:
    Vector3 Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    Vector3 Size() const { return m_size; }
    void SetSize(const Vector3& size);

    // Content fields: the collider's, then m_center, m_size.
    static void Describe(TypeDescriptor<BoxCollider>& d);

protected:
    ColliderDesc DescribeShape() const override;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::One();
};

} // namespace tw
