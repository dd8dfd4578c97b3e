#pragma once

#include "platform/render/GLCompositePass.h"
#include "platform/render/GLOutlinePass.h"
#include "platform/render/GLOverlayPass.h"
#include "platform/render/GLParticlePass.h"
#include "platform/render/GLResources.h"
#include "platform/render/GLScenePass.h"
#include "platform/render/GLShadowPass.h"
#include "platform/render/GLUIRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderPlan.h"

#include <memory>

namespace tw
{

// The OpenGL 3.3 core backend (shaders GLSL ES 3.00 compatible). Per frame, from the frame's
// RenderPlan: one directional shadow map (GLShadowPass), then each camera into an 8-bit scene
// buffer that the shaders write display-encoded (exposed, soft-clipped, sRGB) (GLScenePass, the
// outlines some materials ask for in GLOutlinePass, then GLParticlePass); the screen's cameras into
// a buffer of the frame's render scale. After the last camera of a target, one composite pass with
// FXAA (when the camera or the quality preset asks for it) and post effects, upscaling the screen's
// buffer (GLCompositePass); then the UI canvases at the window's full resolution (GLUIRenderer); last, the
// screen overlay over the screen at its full size (GLOverlayPass). Built for software
// rasterisers: every full-screen pass counts, shader variants leave out what a draw does not use
// (light counts are fixed per variant), and vertex work is kept small because it runs on one
// thread. Needs the GL context current for its whole life and must be destroyed before the
// context.
class GLRenderBackend final : public RenderBackend
{
public:
    // Null, with the compile log as an error, when the shaders do not build.
    static std::unique_ptr<GLRenderBackend> Create();
    ~GLRenderBackend() override;
    GLRenderBackend(const GLRenderBackend&) = delete;
    GLRenderBackend& operator=(const GLRenderBackend&) = delete;

    std::string_view Name() const override { return "gl"; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(const RenderTexture* target, PixelBuffer& out) override;
    const RenderStats& LastFrameStats() const override { return m_stats; }

private:
    GLRenderBackend() = default;
    bool Initialize();
    void RenderCamera(const RenderFrame& frame, const CameraData& camera, int targetWidth, int targetHeight);
    // The size the screen's cameras draw at: the screen's at the frame's render scale, or the
    // screen's own when that cannot be drawn (logged once per size).
    void ScaledSize(const RenderFrame& frame, const CameraData& composited, bool fxaa, int& width,
                    int& height);
    void ScaleFailed(float scale, int width, int height, const char* why);

    // Declared first so it goes last: the passes' GL objects go before the shared resources.
    GLResources m_resources;
    RenderPlan m_plan;
    GLShadowPass m_shadow;
    GLScenePass m_scene;
    GLOutlinePass m_outline;
    GLParticlePass m_particles;
    GLCompositePass m_composite;
    GLOverlayPass m_overlay;
    std::unique_ptr<GLUIRenderer> m_ui; // the UI canvases (null when its shader failed)
    RenderStats m_stats;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_failedWidth = -1; // a scaled size that could not be drawn, not tried again
    int m_failedHeight = -1;
    long long m_frames = 0; // frames rendered
};

} // namespace tw
