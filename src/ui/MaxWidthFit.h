#pragma once

#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Keeps a centred panel as wide as it was authored but never wider than its parent allows: its
// width becomes min(m_maxWidth, parent width - 2 x m_margin), checked every frame before the
// layout (the parent's width from the last layout). Popups use it so that one template reads on a
// desktop and on a phone held upright. Children anchored to the panel's edges follow.
class MaxWidthFit : public Component
{
public:
    static void Describe(TypeDescriptor<MaxWidthFit>& d);

    void LateUpdate() override;
    // The width for a parent of `parentWidth` units.
    float FittedWidth(float parentWidth) const;

private:
    float m_maxWidth = 860.0f;
    float m_margin = 24.0f;
};

} // namespace tw
