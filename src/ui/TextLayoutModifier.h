#pragma once

#include "ui/LayoutModifier.h"

namespace tw
{

// A layout modifier that also switches the font size of the text on its object.
class TextLayoutModifier : public LayoutModifier
{
public:
    void CacheIntialValues() override;
    void ConfigureForIPad() override;
    void ConfigureForDefault() override;

    static void Describe(TypeDescriptor<TextLayoutModifier>& d);

private:
    float m_modifiedFontSize = 22.0f;
    float m_defaultFontSize = 22.0f;
};

} // namespace tw
