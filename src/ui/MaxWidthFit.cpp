/*
 * Sets an element's width each frame to its parent's width less a margin on both sides, capped at
 * a maximum.
 */
#include "ui/MaxWidthFit.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void MaxWidthFit::Describe(TypeDescriptor<MaxWidthFit>& d)
{
    d.Field("m_maxWidth", &MaxWidthFit::m_maxWidth);
    d.Field("m_margin", &MaxWidthFit::m_margin);
}

float MaxWidthFit::FittedWidth(float parentWidth) const
{
    // With maximum 600 and margin 20, a parent of 500 gives 460, one of 800 gives 600, and one of
    // 30 gives 0.
    return std::max(0.0f, std::min(m_maxWidth, parentWidth - 2.0f * m_margin));
}

void MaxWidthFit::LateUpdate()
{
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->ParentRectTransform() : nullptr;
    if (!parent || parent->Width() <= 0.0f)
    {
        return;
    }
    const float width = FittedWidth(parent->Width());
    // The tolerance avoids rewriting the size for rounding noise.
    if (std::fabs(rect->SizeDelta().x - width) > 0.01f)
    {
        rect->SetSizeDelta({width, rect->SizeDelta().y});
    }
}

} // namespace tw
