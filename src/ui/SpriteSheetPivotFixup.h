#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class Image;
class RectTransform;

// Keeps trimmed sprites of a sprite sheet anchored at the same point: moves the rectangle's pivot to
// the sprite's own pivot and, when asked, sizes the rectangle in proportion to the sprite's
// untrimmed size.
class SpriteSheetPivotFixup : public Component
{
public:
    void Init();
    void FixupSpritePivot();

    static void Describe(TypeDescriptor<SpriteSheetPivotFixup>& d);

private:
    Vector2 m_preTrimmedSize{1.0f, 1.0f};    // the sprite's size before trimming (authored)
    bool m_scaleBasedPreTrimmedSize = false; // authored
    Ref<RectTransform> m_transform;
    Ref<Image> m_image;
    Vector2 m_originalSizeDelta;
    bool m_inited = false;
};

} // namespace tw
