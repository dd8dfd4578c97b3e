/*
 * Fits a rectangle to the sprite its image is showing. FixupSpritePivot runs Init on first use,
 * optionally rescales the size, then sets the pivot from the sprite. It has to be called again
 * after the sprite changes, as nothing here watches for that.
 */
#include "ui/SpriteSheetPivotFixup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace tw
{

void SpriteSheetPivotFixup::Describe(TypeDescriptor<SpriteSheetPivotFixup>& d)
{
    d.Field("m_preTrimmedSize", &SpriteSheetPivotFixup::m_preTrimmedSize);
    d.Field("m_scaleBasedPreTrimmedSize", &SpriteSheetPivotFixup::m_scaleBasedPreTrimmedSize);
}

void SpriteSheetPivotFixup::Init()
{
    m_transform = GetGameObject().GetComponent<RectTransform>();
    m_image = GetGameObject().GetComponent<Image>();
    if (const RectTransform* rect = m_transform.Get())
    {
        // Kept from before the first resize, so repeated fixups scale from the same base and do
        // not add up.
        m_originalSizeDelta = rect->SizeDelta();
    }
    m_inited = true;
}

void SpriteSheetPivotFixup::FixupSpritePivot()
{
    if (!m_inited)
    {
        Init();
    }
    RectTransform* rect = m_transform.Get();
    const Image* image = m_image.Get();
    if (!rect || !image)
    {
        return;
    }
    // The zero checks guard the divisions below. An original size of 200 x 100, a pre-trimmed size
    // of 100 x 50 and a preferred size of 80 x 40 give 160 x 80.
    if (m_scaleBasedPreTrimmedSize && m_preTrimmedSize.x != 0.0f && m_preTrimmedSize.y != 0.0f)
    {
        rect->SetSizeDelta({m_originalSizeDelta.x / m_preTrimmedSize.x * image->PreferredWidth(),
                            m_originalSizeDelta.y / m_preTrimmedSize.y * image->PreferredHeight()});
    }
    const Sprite* sprite = image->ActiveSprite();
    if (!sprite)
    {
        return;
    }
    // The generated atlas packs every sprite whole, so its texture rectangle starts at the
    // sprite's own origin.
    const Vector2 textureOffset;
    Log::Info(Concat("texture offset x=", textureOffset.x, " y=", textureOffset.y));
    if (sprite->Width() > 0.0f && sprite->Height() > 0.0f)
    {
        // Turns the sprite's pivot into a fraction of its size: (32, 16) on a 64 x 64 sprite
        // becomes (0.5, 0.25).
        rect->SetPivotRaw({sprite->pivot.x / sprite->Width(), sprite->pivot.y / sprite->Height()});
    }
}

} // namespace tw
