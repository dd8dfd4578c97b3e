#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"

#include <vector>

namespace tw
{

// A line through m_points (the rectangle's local units, the pivot at the origin), m_lineWidth
// wide, with round ends and joins, antialiased; m_closed joins the last point to the first.
// The pointer hits within half the width of the line.
class UIPolyline : public Graphic
{
public:
    static void Describe(TypeDescriptor<UIPolyline>& d);

    const std::vector<Vector2>& Points() const { return m_points; }
    void SetPoints(const std::vector<Vector2>& points) { m_points = points; }
    float LineWidth() const { return m_lineWidth; }
    void SetLineWidth(float width) { m_lineWidth = width; }
    bool Closed() const { return m_closed; }
    void SetClosed(bool on) { m_closed = on; }

    void PopulateMesh(UIMeshBuilder& builder, const Rect& rect) override;
    bool HitTest(Vector2 localPoint, const Rect& rect) const override;

private:
    std::vector<Vector2> m_points;
    float m_lineWidth = 4.0f;
    bool m_closed = false;
};

} // namespace tw
