#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class RectTransform;
class UIMeshBuilder;

// Base of everything the UI draws (images, texts, shapes, polylines). A graphic fills its
// object's RectTransform (added in Awake when missing) with m_color (sRGB with alpha, as every UI
// colour), multiplied by the state tint a selectable sets and by the alpha of enclosing canvas
// groups. With m_raycastTarget the graphic catches the pointer over its rectangle (also where it
// is transparent), which is what stops a press from reaching what lies behind.
class Graphic : public Component
{
public:
    static void Describe(TypeDescriptor<Graphic>& d);

    void Awake() override;

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }
    // Set by the selectable that uses this graphic as its target (white: no tint).
    const Color& StateTint() const { return m_stateTint; }
    void SetStateTint(const Color& tint) { m_stateTint = tint; }
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;

    // Adds the graphic's geometry in its rectangle's local units. The builder already carries the
    // element's transform, clip and group alpha. Called once per drawn frame.
    virtual void PopulateMesh(UIMeshBuilder& builder, const Rect& rect);
    // Whether a point of the rectangle's local space catches the pointer (the rectangle by
    // default; round shapes answer for their outline).
    virtual bool HitTest(Vector2 localPoint, const Rect& rect) const;
    // The size the content would like in local units (an image's sprite, a text's laid out
    // lines); 0 when it has no preference.
    virtual float PreferredWidth() const { return 0.0f; }
    virtual float PreferredHeight() const { return 0.0f; }

protected:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
    Color m_stateTint = Color::White();
};

} // namespace tw
