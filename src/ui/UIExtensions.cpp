/*
 * Stateless helpers that convert a RectTransform's geometry into canvas or screen coordinates, set
 * a graphic's alpha and log a rectangle's corners.
 */
#include "ui/UIExtensions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace tw
{

void UIExtensions::SetAlpha(Graphic& graphic, float alpha)
{
    graphic.SetAlpha(alpha);
}

Vector2 UIExtensions::CanvasSpacePosition(const RectTransform& transform, const CanvasScaler& canvasScaler)
{
    const Rect rect = transform.GetRect();
    // The centre goes from the rectangle's own frame to world space and from there into the
    // scaler's frame, so parents, scales and pivots in between are accounted for.
    const Vector3 world =
        transform.LocalToWorld().MultiplyPoint3x4(Vector3(rect.Center().x, rect.Center().y, 0.0f));
    const Vector3 local = canvasScaler.GetTransform().InverseTransformPoint(world);
    return {local.x, local.y};
}

Rect UIExtensions::CalculateScreenPixelRect(const RectTransform& transform, const CanvasScaler&)
{
    Vector3 corners[4]; // bottom-left, top-left, top-right, bottom-right
    transform.GetWorldCorners(corners);
    // Flips y from bottom-up to top-down. On a screen 1080 high, corners from (100, 200) to (400,
    // 300) give x 100, y 1080 - 300 = 780, width 300 and height 100.
    return {corners[0].x, static_cast<float>(Screen::Height()) - corners[1].y, corners[3].x - corners[0].x,
            corners[1].y - corners[0].y};
}

void UIExtensions::DebugDraw(const RectTransform& transform, const Color& color, float time)
{
    Vector3 c[4];
    transform.GetWorldCorners(c);
    Log::Info(Concat("UI rect ", transform.GetGameObject().Name(), " (", color.r, ", ", color.g, ", ",
                     color.b, ") for ", time, " s: (", c[0].x, ", ", c[0].y, ") (", c[1].x, ", ", c[1].y,
                     ") (", c[2].x, ", ", c[2].y, ") (", c[3].x, ", ", c[3].y, ")"));
}

} // namespace tw
