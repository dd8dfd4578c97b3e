#pragma once

#include "platform/render/Texture.h"

namespace tw
{

// A colour and depth target a camera can render into, and a texture a material can then show.
// Its contents are what its cameras drew in the last frame that rendered them, already graded
// and encoded like a screen image. Resizing drops the contents.
class RenderTexture : public Texture
{
public:
    RenderTexture(int width, int height);

    void Resize(int width, int height);
    bool IsRenderTexture() const override { return true; }
};

} // namespace tw
