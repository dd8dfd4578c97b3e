#pragma once

#include "platform/render/PixelBuffer.h"
#include "platform/render/RenderFrame.h"

#include <string_view>

namespace tw
{

class RenderTexture;

// What draws a frame: the GL backend, or the null backend for headless runs. The renderer calls
// Render once per frame with a frame whose spans stay valid only during the call.
class RenderBackend
{
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view Name() const = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    // Copies the pixels of the screen (target null, before the window presents the frame) or of a
    // render texture, as the last frame left them. False when the backend keeps no pixels.
    virtual bool ReadPixels(const RenderTexture* target, PixelBuffer& out) = 0;
    virtual const RenderStats& LastFrameStats() const = 0;
};

} // namespace tw
