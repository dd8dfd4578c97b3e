#include "platform/render/NullRenderBackend.h"

#include "platform/render/Mesh.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/UIDrawData.h"

namespace tw
{

void NullRenderBackend::Render(const RenderFrame& frame)
{
    m_stats = {};
    m_stats.cameras = static_cast<int>(frame.cameras.size());
    for (const CameraData& camera : frame.cameras)
    {
        for (const DrawCommand& draw : frame.draws)
        {
            if ((draw.layerMask & camera.cullingMask) != 0)
            {
                ++m_stats.instances;
                ++m_stats.drawCalls;
                m_stats.triangles += static_cast<long long>(draw.mesh->TriangleCount());
            }
        }
        for (const ParticleCommand& particles : frame.particles)
        {
            if ((particles.layerMask & camera.cullingMask) != 0)
            {
                m_stats.particles += particles.simulation->ParticleCount();
            }
        }
    }
    m_stats.overlayTexts = frame.overlayTexts;
    m_stats.overlayRects = frame.overlayRects;
    m_stats.overlayQuads = static_cast<int>(frame.overlay.size());
    if (frame.ui)
    {
        m_stats.uiDrawCalls = static_cast<int>(frame.ui->batches.size());
        m_stats.uiVertices = static_cast<int>(frame.ui->vertices.size());
        m_stats.drawCalls += m_stats.uiDrawCalls;
    }
    ++m_frames;
    m_totalDraws += m_stats.drawCalls;
}

bool NullRenderBackend::ReadPixels(const RenderTexture*, PixelBuffer& out)
{
    out = {};
    return false;
}

} // namespace tw
