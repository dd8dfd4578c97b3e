/*
 * Adds a size to the layout switch: each override handles the rectangle's size delta, then calls
 * the base, which runs even when there is no rectangle.
 */
#include "ui/SizeLayoutModifier.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace tw
{

void SizeLayoutModifier::Describe(TypeDescriptor<SizeLayoutModifier>& d)
{
    d.Base<LayoutModifier>();
    d.Field("m_modifiedSize", &SizeLayoutModifier::m_modifiedSize);
    d.Field("m_defaultSize", &SizeLayoutModifier::m_defaultSize);
}

void SizeLayoutModifier::CacheIntialValues()
{
    if (const RectTransform* rect = Rect())
    {
        // Overwrites both sizes with the current one, so the two layouts have the same size until
        // one of the fields is changed.
        m_defaultSize = m_modifiedSize = rect->SizeDelta();
    }
    LayoutModifier::CacheIntialValues();
}

void SizeLayoutModifier::ConfigureForIPad()
{
    if (RectTransform* rect = Rect())
    {
        rect->SetSizeDelta(m_modifiedSize);
    }
    LayoutModifier::ConfigureForIPad();
}

void SizeLayoutModifier::ConfigureForDefault()
{
    if (RectTransform* rect = Rect())
    {
        rect->SetSizeDelta(m_defaultSize);
    }
    LayoutModifier::ConfigureForDefault();
}

} // namespace tw
