#pragma once

#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Clips every element below it to its own rectangle (the rectangle's screen bounds, so keep a
// mask unrotated), antialiased on the clip edges; masks nest by intersection. Elements wholly
// outside are not drawn and catch no pointer. The object's own graphics are not clipped.
// m_padding (left, bottom, right, top, UI units) shrinks the clip rectangle inwards.
class RectMask : public Component
{
public:
    static void Describe(TypeDescriptor<RectMask>& d);

    const Vector4& Padding() const { return m_padding; }
    void SetPadding(const Vector4& p) { m_padding = p; }

private:
    Vector4 m_padding;
};

} // namespace tw
