/*
 * Counts what a frame would draw without drawing it. Render plans the shadow pass and then each
 * camera with the same m_plan, and CountBatches adds the current plan to m_stats before the next
 * one is made. The per-frame numbers start again with each Render, while m_frames and m_totalDraws
 * keep growing.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/render/Mesh.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/UIDrawData.h"

namespace tw
{

void NullRenderBackend::CountBatches()
{
    for (const RenderPlan::Batch& batch : m_plan.Batches())
    {
        // An exact sphere is a square of two triangles.
        const long long triangles =
            batch.exactSphere ? 2 : static_cast<long long>(batch.mesh->TriangleCount());
        // A batch is one draw call however many instances it holds: 50 exact spheres add 1 draw
        // call, 50 instances and 100 triangles.
        ++m_stats.drawCalls;
        m_stats.instances += batch.count;
        m_stats.triangles += triangles * batch.count;
        m_stats.exactSpheres += batch.exactSphere ? batch.count : 0;
    }
}

void NullRenderBackend::Render(const RenderFrame& frame)
{
    m_stats = {};
    if (m_plan.PlanShadow(frame, frame.quality.exactSpheres))
    {
        CountBatches();
    }
    for (const CameraData& camera : frame.cameras)
    {
        const RenderTexture* target = camera.targetTexture;
        const int width = target ? target->Width() : frame.screenWidth;
        const int height = target ? target->Height() : frame.screenHeight;
        // A camera without a plan is left out of the camera, batch and particle counts.
        if (!m_plan.PlanCamera(frame, camera, width, height))
        {
            continue;
        }
        ++m_stats.cameras;
        CountBatches();
        for (const ParticleCommand& particles : frame.particles)
        {
            if ((particles.layerMask & camera.cullingMask) != 0)
            {
                // Counted per camera, so a system of 100 particles seen by two cameras adds 200.
                m_stats.particles += particles.simulation->ParticleCount();
            }
        }
    }
    if (frame.ui)
    {
        m_stats.uiDrawCalls = static_cast<int>(frame.ui->batches.size());
        m_stats.uiVertices = static_cast<int>(frame.ui->vertices.size());
        // Added before the total below is updated, so m_totalDraws includes the UI draws.
        m_stats.drawCalls += m_stats.uiDrawCalls;
    }
    m_stats.overlayTexts = frame.overlayTexts;
    m_stats.overlayRects = frame.overlayRects;
    m_stats.overlayQuads = static_cast<int>(frame.overlay.size());
    ++m_frames;
    m_totalDraws += m_stats.drawCalls;
}

bool NullRenderBackend::ReadPixels(const RenderTexture*, PixelBuffer& out)
{
    // There is no image to read, so the buffer is emptied and the call reports failure.
    out = {};
    return false;
}

} // namespace tw
