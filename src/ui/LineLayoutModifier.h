#pragma once

#include "ui/LayoutModifier.h"

namespace tw
{

// A layout modifier that also switches the width of the UI polyline on its object.
class LineLayoutModifier : public LayoutModifier
{
public:
    void CacheIntialValues() override;
    void ConfigureForIPad() override;
    void ConfigureForDefault() override;

    static void Describe(TypeDescriptor<LineLayoutModifier>& d);

private:
    float m_modifiedLineWidth = 1.0f;
    float m_defaultLineWidth = 1.0f;
};

} // namespace tw
