#include "platform/render/GLCompositePass.h"

#include "platform/core/Log.h"
#include "platform/render/CameraData.h"
#include "platform/render/GLShaderSources.h"
#include "platform/render/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <string>

namespace tw
{

GLCompositePass::~GLCompositePass()
{
    for (SceneBuffer& b : m_buffers)
    {
        Release(b);
    }
    glDeleteFramebuffers(1, &m_smoothed.fbo);
    glDeleteTextures(1, &m_smoothed.color);
}

bool GLCompositePass::Initialize()
{
    return Variant(0).program.Ready();
}

void GLCompositePass::Release(SceneBuffer& b)
{
    glDeleteFramebuffers(1, &b.fbo);
    glDeleteTextures(1, &b.color);
    glDeleteRenderbuffers(1, &b.depth);
    b = SceneBuffer{};
}

GLCompositePass::CompositeProgram& GLCompositePass::Variant(int index)
{
    CompositeProgram& p = m_variants[static_cast<std::size_t>(index)];
    if (p.program.Ready() || (p.program.Failed() && index == 0))
    {
        return p;
    }
    if (p.program.Failed())
    {
        return m_variants[0];
    }
    const std::string defines =
        Concat(index & 1 ? "#define FXAA\n" : "", index & 2 ? "#define POST\n" : "",
               index & 4 ? "#define GRAIN\n" : "", index & 8 ? "#define SCALED\n" : "", "\n");
    const bool built = p.program.Ensure({GLShaderSources::FULLSCREEN_VERTEX},
                                        {defines.c_str(), GLShaderSources::COMPOSITE_FRAGMENT},
                                        Concat("Composite (", defines, ")"),
                                        [&p](unsigned)
                                        {
                                            auto u = [&p](const char* uniform)
                                            {
                                                return p.program.Uniform(uniform);
                                            };
                                            p.texel = u("u_texel");
                                            p.targetSize = u("u_targetSize");
                                            p.colorEffects = u("u_colorEffects");
                                            p.smoothVignette = u("u_smoothVignette");
                                            p.contrast = u("u_contrast");
                                            p.saturation = u("u_saturation");
                                            p.tint = u("u_tint");
                                            p.tintStrength = u("u_tintStrength");
                                            p.vignette = u("u_vignette");
                                            p.grain = u("u_grain");
                                            p.grainTiling = u("u_grainTiling");
                                            glUniform1i(u("u_scene"), 0);
                                        });
    return built ? p : m_variants[0];
}

int GLCompositePass::PostBits(const CameraData& camera)
{
    const PostEffectSettings& post = camera.postEffects;
    return (post.enabled ? 2 : 0) | (post.enabled && post.filmGrainIntensity > 0.0f ? 4 : 0);
}

bool GLCompositePass::Upscale()
{
    return m_upscale.Ensure({GLShaderSources::UPSCALE_VERTEX}, {GLShaderSources::UPSCALE_FRAGMENT}, "Upscale",
                            [this](unsigned) { glUniform1i(m_upscale.Uniform("u_picture"), 0); });
}

bool GLCompositePass::CanUpscale(const CameraData& camera, bool fxaa)
{
    auto built = [this](int index)
    {
        return &Variant(index) == &m_variants[static_cast<std::size_t>(index)];
    };
    const int first = PreUpscaleBits(camera, fxaa);
    const int upscale = (PostBits(camera) & 4) != 0 ? 8 | PostBits(camera) : 8;
    return (first == 0 || built(first)) && built(upscale);
}

int GLCompositePass::PreUpscaleBits(const CameraData& camera, bool fxaa)
{
    const int post = PostBits(camera);
    return (fxaa ? 1 : 0) | ((post & 4) != 0 ? 0 : post);
}

void GLCompositePass::WarmUpscale(const CameraData& camera, bool fxaa, unsigned targetFbo, int targetWidth,
                                  int targetHeight, const Rect& region, unsigned emptyVao, RenderStats& stats)
{
    const unsigned bit = 1u << ((fxaa ? 1 : 0) | PostBits(camera));
    if ((m_warmUpscales & bit) != 0 || !CanUpscale(camera, fxaa))
    {
        return;
    }
    // In a free slot, so that no buffer in use goes; sides that are not powers of two, as the
    // scaled buffers' are, since the driver builds its code apart for the two kinds of texture.
    // The buffer goes at the next frame's start.
    for (SceneBuffer& b : m_buffers)
    {
        if (b.fbo == 0)
        {
            m_warmUpscales |= bit;
            Make(b, 7, 5, false);
            if (b.complete)
            {
                const Rect pixel(std::floor(region.x), std::floor(region.y), 1.0f, 1.0f);
                Composite(camera, fxaa, b, targetFbo, targetWidth, targetHeight, pixel, emptyVao, stats);
            }
            else
            {
                Release(b);
            }
            return;
        }
    }
}

void GLCompositePass::BeginFrame()
{
    // A buffer the last frame did not draw into is of a size gone by (the render scale stepped,
    // the window was resized): its memory goes.
    for (SceneBuffer& b : m_buffers)
    {
        if (b.fbo != 0 && !b.used)
        {
            glFinish(); // as in SceneBufferFor: the memory goes now, not after the last frame
            Release(b);
        }
        b.used = false;
    }
}

GLCompositePass::SceneBuffer& GLCompositePass::SceneBufferFor(int width, int height, bool logFailure)
{
    for (SceneBuffer& b : m_buffers)
    {
        if (b.fbo != 0 && b.width == width && b.height == height)
        {
            b.used = true;
            return b;
        }
    }
    // A buffer no target used this frame yet goes first, so that a new size replaces the old
    // one's memory rather than adding to it; else a free slot, else the first one.
    SceneBuffer* slot = nullptr;
    for (SceneBuffer& b : m_buffers)
    {
        if (b.fbo != 0 && !b.used)
        {
            slot = &b;
            break;
        }
    }
    for (SceneBuffer& b : m_buffers)
    {
        if (!slot && b.fbo == 0)
        {
            slot = &b;
        }
    }
    slot = slot ? slot : &m_buffers[0];
    SceneBuffer& b = *slot;
    if (b.fbo != 0)
    {
        // A software rasteriser may still be drawing the last frame into the buffer, and frees
        // its memory only once done: wait, so that the old size is gone before the new one comes.
        glFinish();
    }
    Release(b);
    Make(b, width, height, logFailure);
    return b;
}

void GLCompositePass::Make(SceneBuffer& b, int width, int height, bool logFailure)
{
    while (glGetError() != GL_NO_ERROR)
    {
        // Errors of earlier calls are not this buffer's.
    }
    b.width = width;
    b.height = height;
    b.used = true;
    glGenTextures(1, &b.color);
    glBindTexture(GL_TEXTURE_2D, b.color);
    // BGRA, as the upscale's fast path reads it (see UPSCALE_VERTEX), when no pass runs before it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &b.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
    glGenRenderbuffers(1, &b.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
    b.complete =
        glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!b.complete && logFailure)
    {
        Log::Error(Concat("GL: scene buffer ", width, "x", height, " is incomplete"));
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLCompositePass::Draw(const CompositeProgram& program, const CameraData& camera, unsigned source,
                           int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                           RenderStats& stats)
{
    const PostEffectSettings& post = camera.postEffects;
    glUseProgram(program.program.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform2f(program.texel, 1.0f / static_cast<float>(sourceWidth),
                1.0f / static_cast<float>(sourceHeight));
    glUniform2f(program.targetSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    glUniform1i(program.colorEffects, post.colorEffects ? 1 : 0);
    glUniform1i(program.smoothVignette, post.quality >= PostEffectQuality::Good ? 1 : 0);
    glUniform1f(program.contrast, post.contrast);
    glUniform1f(program.saturation, post.saturation);
    glUniform3f(program.tint, post.tintColor.r, post.tintColor.g, post.tintColor.b);
    glUniform1f(program.tintStrength, post.tintStrength);
    glUniform1f(program.vignette, post.vignette);
    glUniform1f(program.grain, post.filmGrainIntensity);
    glUniform1f(program.grainTiling, post.filmGrainTiling);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void GLCompositePass::Composite(const CameraData& camera, bool fxaa, const SceneBuffer& scene,
                                unsigned targetFbo, int targetWidth, int targetHeight, const Rect& region,
                                unsigned emptyVao, RenderStats& stats)
{
    const int x0 = static_cast<int>(std::lround(region.x)), y0 = static_cast<int>(std::lround(region.y));
    const int w = static_cast<int>(std::lround(region.XMax())) - x0;
    const int h = static_cast<int>(std::lround(region.YMax())) - y0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);

    const bool scaled = scene.width != targetWidth || scene.height != targetHeight;
    unsigned source = scene.color;
    int variant = (fxaa ? 1 : 0) | PostBits(camera);
    // FXAA, colour grading and the vignette go at the buffer's size: FXAA works on the picture's
    // own pixels, and the grade and vignette vary slowly across it. Film grain is per screen pixel
    // and stays with the upscale.
    const int first = scaled ? PreUpscaleBits(camera, fxaa) : 0;
    if (first != 0)
    {
        if (m_smoothed.width != scene.width || m_smoothed.height != scene.height)
        {
            glDeleteFramebuffers(1, &m_smoothed.fbo);
            glDeleteTextures(1, &m_smoothed.color);
            m_smoothed = {scene.width, scene.height, 0, 0};
            glGenTextures(1, &m_smoothed.color);
            glBindTexture(GL_TEXTURE_2D, m_smoothed.color);
            // Unsized RGBA given as BGRA bytes: the driver keeps it in BGRA order, which the
            // upscale's fast path reads (see UPSCALE_VERTEX).
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, scene.width, scene.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenFramebuffers(1, &m_smoothed.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, m_smoothed.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_smoothed.color, 0);
        }
        // Over the part the cameras drew (a pixel of margin for the bilinear reads); the upscale
        // reads the result.
        const float sx = static_cast<float>(scene.width) / static_cast<float>(targetWidth);
        const float sy = static_cast<float>(scene.height) / static_cast<float>(targetHeight);
        const int fx0 = std::max(static_cast<int>(std::floor(static_cast<float>(x0) * sx)) - 1, 0);
        const int fy0 = std::max(static_cast<int>(std::floor(static_cast<float>(y0) * sy)) - 1, 0);
        const int fx1 =
            std::min(static_cast<int>(std::ceil(static_cast<float>(x0 + w) * sx)) + 1, scene.width);
        const int fy1 =
            std::min(static_cast<int>(std::ceil(static_cast<float>(y0 + h) * sy)) + 1, scene.height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_smoothed.fbo);
        glViewport(0, 0, scene.width, scene.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(fx0, fy0, fx1 - fx0, fy1 - fy0);
        Draw(Variant(first), camera, scene.color, scene.width, scene.height, scene.width, scene.height,
             stats);
        source = m_smoothed.color;
    }
    if (scaled)
    {
        variant = (PostBits(camera) & 4) != 0 ? 8 | PostBits(camera) : 8;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(0, 0, targetWidth, targetHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, w, h);
    if (variant == 8 && Upscale())
    {
        glUseProgram(m_upscale.Id());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
    }
    else
    {
        Draw(Variant(variant), camera, source, scene.width, scene.height, targetWidth, targetHeight, stats);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace tw
