#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class RectTransform;

// Switches one element between its default layout and a tablet layout (EquivalentDevice's iPad
// aspect) when it is created: local x/y scale and anchored position, plus one property per
// variant (line width, size, font size). The z scale is set to 0 in both layouts.
//
// Content gives both layouts with m_hasValidValues true. A modifier whose values were never
// captured (m_hasValidValues false) captures the element's authored layout as both first, as
// adding the component in an editor does, so it changes nothing until a tablet layout is given.
class LayoutModifier : public Component
{
public:
    void Awake() override;

    // Captures the current layout as both the default and the tablet layout.
    virtual void CacheIntialValues();
    virtual void ConfigureForIPad();
    virtual void ConfigureForDefault();
    // Before the scene is saved by a tool: puts the default layout back, so the file holds it.
    void OnBeforeSave() { ConfigureForDefault(); }

    bool HasValidValues() const { return m_hasValidValues; }

    static void Describe(TypeDescriptor<LayoutModifier>& d);

protected:
    RectTransform* Rect() const;

private:
    void ConfigureForCurrentAspect();
    void Apply(const Vector2& scale, const Vector2& anchor);

    Vector2 m_modifiedScale{1.0f, 1.0f};
    Vector2 m_modifedAnchor; // spelled so in content
    Vector2 m_defaultScale{1.0f, 1.0f};
    Vector2 m_defaultAnchor;
    bool m_hasValidValues = false;
};

} // namespace tw
