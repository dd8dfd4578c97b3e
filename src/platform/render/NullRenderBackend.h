#pragma once

#include "platform/render/RenderBackend.h"

namespace tw
{

// Draws nothing. Counts what it was asked to draw, with the same camera culling masks as the GL
// backend, so headless runs and tests can check what would be on screen.
class NullRenderBackend final : public RenderBackend
{
public:
    std::string_view Name() const override { return "null"; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(const RenderTexture* target, PixelBuffer& out) override;
    const RenderStats& LastFrameStats() const override { return m_stats; }

    int FramesRendered() const { return m_frames; }
    long long TotalDraws() const { return m_totalDraws; }

private:
    RenderStats m_stats;
    int m_frames = 0;
    long long m_totalDraws = 0;
};

} // namespace tw
