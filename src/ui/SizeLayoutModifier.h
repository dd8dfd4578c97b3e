#pragma once

#include "ui/LayoutModifier.h"

namespace tw
{

// A layout modifier that also switches the rectangle's size.
class SizeLayoutModifier : public LayoutModifier
{
public:
    void CacheIntialValues() override;
    void ConfigureForIPad() override;
    void ConfigureForDefault() override;

    static void Describe(TypeDescriptor<SizeLayoutModifier>& d);

private:
    Vector2 m_modifiedSize;
    Vector2 m_defaultSize;
};

} // namespace tw
