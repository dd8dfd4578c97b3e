#pragma once

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderPlan.h"

namespace tw
{

// Draws nothing. Plans every pass as the GL backend does (RenderPlan: the shadow pass, then each
// camera at its target's size) and counts the plan, so headless runs and tests can check what
// would be drawn, culled and batched.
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
    void CountBatches();

    RenderPlan m_plan;
    RenderStats m_stats;
    int m_frames = 0;
    long long m_totalDraws = 0;
};

} // namespace tw
