/*
 * Adds a line width to the two layouts of the base modifier. Each override handles the polyline
 * first and then calls the base, which does the scale and position.
 */
#include "ui/LineLayoutModifier.h"

#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UIPolyline.h"

namespace tw
{

void LineLayoutModifier::Describe(TypeDescriptor<LineLayoutModifier>& d)
{
    d.Base<LayoutModifier>();
    d.Field("m_modifiedLineWidth", &LineLayoutModifier::m_modifiedLineWidth);
    d.Field("m_defaultLineWidth", &LineLayoutModifier::m_defaultLineWidth);
}

void LineLayoutModifier::CacheIntialValues()
{
    // With no polyline both widths keep their previous values, and the rest of the layout is still
    // captured.
    if (const UIPolyline* line = GetGameObject().GetComponent<UIPolyline>())
    {
        m_defaultLineWidth = m_modifiedLineWidth = line->LineWidth();
    }
    // Needed for the base values and for the flag that marks them as captured.
    LayoutModifier::CacheIntialValues();
}

void LineLayoutModifier::ConfigureForIPad()
{
    if (UIPolyline* line = GetGameObject().GetComponent<UIPolyline>())
    {
        line->SetLineWidth(m_modifiedLineWidth);
    }
    LayoutModifier::ConfigureForIPad();
}

void LineLayoutModifier::ConfigureForDefault()
{
    if (UIPolyline* line = GetGameObject().GetComponent<UIPolyline>())
    {
        line->SetLineWidth(m_defaultLineWidth);
    }
    LayoutModifier::ConfigureForDefault();
}

} // namespace tw
