#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace tw
{

class CanvasScaler;
class Graphic;
class RectTransform;

// Small operations on UI elements used across the screens.
class UIExtensions
{
public:
    // Replaces the alpha of the element's colour, keeping red, green and blue (images and texts
    // are graphics).
    static void SetAlpha(Graphic& graphic, float alpha);

    // The centre of the rectangle in the local frame of the canvas scaler's object (canvas space:
    // UI units, origin at the canvas centre).
    static Vector2 CanvasSpacePosition(const RectTransform& transform, const CanvasScaler& canvasScaler);

    // The rectangle's world corners read as a screen rectangle with a top-left origin: x the
    // bottom-left corner's x, y the screen height minus the top-left corner's y, and the width and
    // height between the corners. World space below a screen canvas is screen pixels, so the
    // scaler is not needed; it is taken for the callers' symmetry.
    static Rect CalculateScreenPixelRect(const RectTransform& transform, const CanvasScaler& canvasScaler);

    // Developer aid: logs the rectangle's four world corners (there is no debug line drawing).
    static void DebugDraw(const RectTransform& transform, const Color& color, float time);
};

} // namespace tw
