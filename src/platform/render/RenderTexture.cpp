/*
 * Keeps a render target's size at one pixel or more and raises the version on each resize.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace tw
{

RenderTexture::RenderTexture(int width, int height)
{
    m_filter = TextureFilter::Bilinear;
    m_repeat = false;
    Resize(width, height);
}

void RenderTexture::Resize(int width, int height)
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    ++m_version;
}

} // namespace tw
