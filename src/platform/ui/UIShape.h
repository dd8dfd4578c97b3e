#pragma once

#include "platform/ui/Graphic.h"

namespace tw
{

// A shape drawn from its distance field, antialiased at any scale and sharp at any size: a
// rectangle with rounded corners (m_cornerRadius units; 0 square corners), or the largest
// circle centred in the rectangle. With m_borderWidth above 0 only an outline that wide is drawn
// (an outlined panel, or a ring). The pointer hits the shape's area (for an outline, also its
// inside).
class UIShape : public Graphic
{
public:
    enum class ShapeType
    {
        RoundedRectangle,
        Circle,
        NumTypes
    };

    static void Describe(TypeDescriptor<UIShape>& d);

    ShapeType Shape() const { return m_shapeType; }
    void SetShape(ShapeType type) { m_shapeType = type; }
    float CornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(float r) { m_cornerRadius = r; }
    float BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(float w) { m_borderWidth = w; }

    void PopulateMesh(UIMeshBuilder& builder, const Rect& rect) override;
    bool HitTest(Vector2 localPoint, const Rect& rect) const override;

private:
    Rect ShapeRect(const Rect& rect) const;

    ShapeType m_shapeType = ShapeType::RoundedRectangle;
    float m_cornerRadius = 0.0f;
    float m_borderWidth = 0.0f;
};

} // namespace tw
