#pragma once

#include "platform/core/Component.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class Image;
struct Sprite;

// Sizes the image on its object to its parent's width at the aspect of the sprite it shows, so a
// background keeps its proportions on every screen shape. Refreshed on its first frame and by
// the level select's scrolling when it initialises and resets.
class BackgroundImage : public Component
{
public:
    void Start() override { Refresh(); }
    void Refresh();
    // Shows `sprite` instead of the image's own; the size is not refreshed by this.
    void SetOveriddeSprite(const Sprite* sprite);

    static void Describe(TypeDescriptor<BackgroundImage>&) {}

private:
    void UpdateImageToMatchParentWidth(Image& image);
};

} // namespace tw
