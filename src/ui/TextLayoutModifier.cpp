/*
 * Sets the font size of the Text on the same object to one of two stored values, then hands each
 * call on to LayoutModifier.
 */
#include "ui/TextLayoutModifier.h"

#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace tw
{

void TextLayoutModifier::Describe(TypeDescriptor<TextLayoutModifier>& d)
{
    d.Base<LayoutModifier>();
    d.Field("m_modifiedFontSize", &TextLayoutModifier::m_modifiedFontSize);
    d.Field("m_defaultFontSize", &TextLayoutModifier::m_defaultFontSize);
}

void TextLayoutModifier::CacheIntialValues()
{
    if (const Text* text = GetGameObject().GetComponent<Text>())
    {
        // Both sizes start from the text's current one: a text at 30 stores 30 and 30, so
        // switching changes nothing until m_modifiedFontSize gets another value.
        m_defaultFontSize = m_modifiedFontSize = text->FontSize();
    }
    LayoutModifier::CacheIntialValues();
}

void TextLayoutModifier::ConfigureForIPad()
{
    if (Text* text = GetGameObject().GetComponent<Text>())
    {
        text->SetFontSize(m_modifiedFontSize);
    }
    LayoutModifier::ConfigureForIPad();
}

void TextLayoutModifier::ConfigureForDefault()
{
    if (Text* text = GetGameObject().GetComponent<Text>())
    {
        text->SetFontSize(m_defaultFontSize);
    }
    LayoutModifier::ConfigureForDefault();
}

} // namespace tw
