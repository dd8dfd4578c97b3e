#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

#include <string>

namespace tw
{

class Texture;

// A named region of a sprite atlas texture. `rect` is in texture pixels from the bottom-left of
// the texture; `border` the nine-slice insets in pixels (left, bottom, right, top), which a sliced
// image keeps unscaled; `pivot` in pixels from the region's bottom-left. UVs address the region
// in the texture (v up). Owned by its atlas, which outlives every image showing it.
struct Sprite
{
    std::string name;
    Rect rect;
    Vector4 border;
    Vector2 pivot;
    Vector2 uvMin, uvMax;
    const Texture* texture = nullptr;

    float Width() const { return rect.width; }
    float Height() const { return rect.height; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

} // namespace tw
