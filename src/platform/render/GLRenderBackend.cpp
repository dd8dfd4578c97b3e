/*
 * Runs a frame through the render passes and reads finished pixels back. Render treats
 * neighbouring cameras with the same target as one group: they draw into one scene buffer, and the
 * group's last camera triggers the composite into the target and decides its FXAA and effects.
 * Cameras of one target therefore have to be adjacent in the frame. For the window the scene
 * buffer may be smaller than the screen, and any failure to get one falls back to full size.
 * Passes that switch the GL program are followed by ForgetProgram, so that the scene pass does not
 * rely on a program that is no longer current.
 */
#include "platform/render/GLRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/render/GLUIRenderer.h"
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>

namespace tw
{

std::unique_ptr<GLRenderBackend> GLRenderBackend::Create()
{
    // When Initialize fails, the partly built backend is destroyed on return, so the context must
    // still be current then.
    std::unique_ptr<GLRenderBackend> backend(new GLRenderBackend());
    if (!backend->Initialize())
    {
        return nullptr;
    }
    return backend;
}

GLRenderBackend::~GLRenderBackend() = default;

bool GLRenderBackend::Initialize()
{
    // The programs the first frame of a plain scene needs; the others build on first use.
    if (!m_shadow.Initialize() || !m_scene.Initialize() || !m_composite.Initialize())
    {
        return false;
    }
    // Rows are tightly packed in both directions. With GL's default of 4, a row of 5 one-byte
    // pixels would be taken as 8 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);
    // A null result does not fail the backend; Render then leaves out the UI canvases.
    m_ui = GLUIRenderer::Create();
    return true;
}

// Draws into the framebuffer Render has bound. The width and height are those of the scene buffer,
// which can be smaller than the camera's target.
void GLRenderBackend::RenderCamera(const RenderFrame& frame, const CameraData& camera, int targetWidth,
                                   int targetHeight)
{
    // A camera without a plan draws nothing and is not counted, but Render still composites its
    // group.
    if (!m_plan.PlanCamera(frame, camera, targetWidth, targetHeight))
    {
        return;
    }
    ++m_stats.cameras;
    m_scene.Render(frame, camera, m_plan, m_shadow.MapTexture(), m_shadow.Resolution(), m_shadow.MapSize(),
                   m_resources, m_stats);
    if (m_outline.Render(m_plan, m_resources, m_stats))
    {
        m_scene.ForgetProgram();
    }
    if (m_particles.Render(frame, camera, m_plan.GetView().viewProj, m_resources, m_stats))
    {
        m_scene.ForgetProgram();
    }
    // The particle pass leaves blending on and depth writes off. With the depth mask off, a later
    // glClear would not clear the depth buffer.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GLRenderBackend::ScaleFailed(float scale, int width, int height, const char* why)
{
    // Only the latest failed size is kept. ScaledSize compares against it, so a size that failed
    // is neither logged nor tried again on the next frame.
    if (width != m_failedWidth || height != m_failedHeight)
    {
        Log::Warning(Concat("render scale ", scale, ": ", why, " at ", width, "x", height,
                            "; the screen's cameras draw at full resolution"));
        m_failedWidth = width;
        m_failedHeight = height;
    }
}

// Changes width and height only on the last two lines; every earlier return leaves them alone, so
// the caller must pass in the full size.
void GLRenderBackend::ScaledSize(const RenderFrame& frame, const CameraData& composited, bool fxaa,
                                 int& width, int& height)
{
    // A scale that is not finite counts as 1, and larger ones are capped there. Zero and negative
    // scales go on and are caught by the check for sides below 1.
    const float scale = std::isfinite(frame.renderScale) ? std::min(frame.renderScale, 1.0f) : 1.0f;
    if (scale >= 1.0f)
    {
        return;
    }
    // A side that is a power of two is made a pixel longer: a software rasteriser builds its code
    // apart for textures of such sides, and would do so in play the first time the scale lands
    // on one (1280 at 0.8), where the warmed composite has sides of the other kind.
    auto side = [scale](int full)
    {
        // For 1280 at 0.8 this is 1024; 1024 & 1023 is 0, so the side becomes 1025. For 720 it is
        // 576, which is no power of two and stays.
        const int scaled = static_cast<int>(std::lround(static_cast<float>(full) * scale));
        return scaled > 1 && (scaled & (scaled - 1)) == 0 ? scaled + 1 : scaled;
    };
    const int w = side(width);
    const int h = side(height);
    if (w < 1 || h < 1)
    {
        ScaleFailed(scale, w, h, "no target can be made");
        return;
    }
    if (w == m_failedWidth && h == m_failedHeight)
    {
        return;
    }
    // Checked before the smaller size is accepted, because a smaller scene buffer is of no use
    // without a pass that can enlarge it.
    if (!m_composite.CanUpscale(composited, fxaa))
    {
        ScaleFailed(scale, w, h, "the upscaling pass does not build");
        return;
    }
    width = w;
    height = h;
}

void GLRenderBackend::Render(const RenderFrame& frame)
{
    m_stats = {};
    m_screenWidth = frame.screenWidth;
    m_screenHeight = frame.screenHeight;
    m_composite.BeginFrame();
    // What a frame drawn smaller builds is built ahead, while dynamic resolution may lower the
    // scale; never in the first frame, which is there to be quick.
    const bool warm = frame.dynamicResolution && m_frames > 0;
    ++m_frames;
    if (warm)
    {
        m_shadow.WarmPartialClear();
    }
    // Drawn once, before the cameras, because RenderCamera hands the same shadow map to each of
    // them.
    m_shadow.Render(frame, m_plan, m_resources, m_stats);
    std::size_t groupStart = 0;
    bool fxaa = false;
    int drawWidth = 0, drawHeight = 0; // what the group's cameras draw at
    for (std::size_t i = 0; i < frame.cameras.size(); ++i)
    {
        const CameraData& camera = frame.cameras[i];
        RenderTexture* target = camera.targetTexture;
        const int tw = target ? target->Width() : frame.screenWidth;
        const int th = target ? target->Height() : frame.screenHeight;
        if (i == groupStart)
        {
            m_resources.TargetFbo(target); // make sure the target exists before its scene buffer is bound
            // Looks ahead to the group's last camera, since its effects and FXAA decide whether
            // upscaling can be built, and that must be known before the first camera draws.
            std::size_t last = i;
            while (last + 1 < frame.cameras.size() && frame.cameras[last + 1].targetTexture == target)
            {
                ++last;
            }
            fxaa = RenderPlan::FxaaFor(frame.quality, frame.cameras[last]);
            drawWidth = tw;
            drawHeight = th;
            if (!target)
            {
                if (warm)
                {
                    m_composite.WarmUpscale(frame.cameras[last], fxaa, m_resources.TargetFbo(nullptr), tw, th,
                                            frame.cameras[last].PixelRect(tw, th), m_resources.EmptyVao(),
                                            m_stats);
                }
                ScaledSize(frame, frame.cameras[last], fxaa, drawWidth, drawHeight);
            }
        }
        GLCompositePass::SceneBuffer* scene =
            &m_composite.SceneBufferFor(drawWidth, drawHeight, drawWidth == tw && drawHeight == th);
        // The scaled buffer was refused, so the group goes on at full size. The draw size is
        // changed too, which keeps the group's later cameras on the same buffer.
        if (!scene->complete && (drawWidth != tw || drawHeight != th))
        {
            ScaleFailed(frame.renderScale, drawWidth, drawHeight, "the driver refuses the target");
            m_composite.Discard(*scene);
            drawWidth = tw;
            drawHeight = th;
            scene = &m_composite.SceneBufferFor(tw, th);
        }
        if (!target)
        {
            m_stats.renderScale = drawWidth == tw && drawHeight == th ? 1.0f : frame.renderScale;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, scene->fbo);
        RenderCamera(frame, camera, drawWidth, drawHeight);
        const bool lastOfTarget =
            i + 1 == frame.cameras.size() || frame.cameras[i + 1].targetTexture != target;
        if (lastOfTarget)
        {
            // The box around all the group's camera rectangles, in target pixels rather than scene
            // buffer pixels. Two halves spanning 0 to 640 and 640 to 1280 give 0 to 1280.
            Rect region = frame.cameras[groupStart].PixelRect(tw, th);
            for (std::size_t j = groupStart + 1; j <= i; ++j)
            {
                const Rect r = frame.cameras[j].PixelRect(tw, th);
                region = Rect::MinMax(std::min(region.XMin(), r.XMin()), std::min(region.YMin(), r.YMin()),
                                      std::max(region.XMax(), r.XMax()), std::max(region.YMax(), r.YMax()));
            }
            m_composite.Composite(camera, fxaa, *scene, m_resources.TargetFbo(target), tw, th, region,
                                  m_resources.EmptyVao(), m_stats);
            m_scene.ForgetProgram();
            groupStart = i + 1;
        }
    }
    const bool screenDrawn =
        std::any_of(frame.cameras.begin(), frame.cameras.end(),
                    [](const CameraData& camera) { return camera.targetTexture == nullptr; });
    if (!screenDrawn)
    {
        // No camera draws the window (a scene without one, or between scenes): start from black
        // rather than from whatever the last frames left in the buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // glClear obeys the scissor box, so one left on would keep old pixels outside it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (frame.ui && m_ui)
    {
        // After every camera and post effect, at the window's full resolution.
        m_ui->Draw(
            *frame.ui, [this](const RenderTexture* t) { return m_resources.TargetFbo(t); },
            [this](const RenderTexture* t) { return t ? m_resources.TargetTexture(*t) : 0u; }, m_stats);
    }
    m_overlay.Render(frame, m_stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads what the last Render left. The window's size is remembered from that call, so before the
// first frame it is 0 by 0 and the result is false.
bool GLRenderBackend::ReadPixels(const RenderTexture* target, PixelBuffer& out)
{
    int w = 0, h = 0;
    GLuint fbo = 0;
    if (target)
    {
        // A target without GPU data has never been drawn to; asking for its framebuffer would
        // create a black one.
        if (!target->Gpu().Get())
        {
            return false;
        }
        fbo = m_resources.TargetFbo(target);
        w = target->Width();
        h = target->Height();
    }
    else
    {
        w = m_screenWidth;
        h = m_screenHeight;
    }
    if (w <= 0 || h <= 0)
    {
        return false;
    }
    out.width = w;
    out.height = h;
    // Widening the first factor makes the whole product std::size_t, so large images do not
    // overflow int.
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (fbo == 0)
    {
        // The window's frame is in the back buffer until the swap, so this has to be called before
        // it.
        glReadBuffer(GL_BACK);
    }
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up; images top-down.
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < h / 2; ++y)
    {
        std::uint8_t* a = out.rgba.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = out.rgba.data() + static_cast<std::size_t>(h - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return true;
}

} // namespace tw
