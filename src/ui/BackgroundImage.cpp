/*
 * Fits an image to its parent's width and derives the height from the shown sprite's aspect. The
 * size is computed only on a refresh, so a later change of parent width or sprite needs another
 * one.
 */
#include "ui/BackgroundImage.h"

#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace tw
{

void BackgroundImage::Refresh()
{
    if (Image* image = GetGameObject().GetComponent<Image>())
    {
        UpdateImageToMatchParentWidth(*image);
    }
}

void BackgroundImage::SetOveriddeSprite(const Sprite* sprite)
{
    if (Image* image = GetGameObject().GetComponent<Image>())
    {
        image->SetOverrideSprite(sprite);
    }
}

void BackgroundImage::UpdateImageToMatchParentWidth(Image& image)
{
    // The sprite shown (the override while one is set); its own rectangle gives the aspect, since
    // sprites share one atlas texture.
    const Sprite* sprite = image.ActiveSprite();
    RectTransform* rect = image.GetRectTransform();
    const RectTransform* parent = rect ? rect->ParentRectTransform() : nullptr;
    // Written as !(x > 0) so that a NaN size is rejected along with zero and negative ones, before
    // the divisions below.
    if (!sprite || !rect || !parent || !(sprite->Width() > 0.0f) || !(sprite->Height() > 0.0f))
    {
        return;
    }
    const float width = parent->Width();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    // A 200 by 100 sprite has aspect 2, so a parent 400 wide gives a height of 200.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                    width / (sprite->Width() / sprite->Height()));
}

} // namespace tw
