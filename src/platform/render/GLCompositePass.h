#pragma once

#include "platform/render/GLLazyProgram.h"

#include <array>

namespace tw
{

struct CameraData;
struct Rect;
struct RenderStats;

// The scene buffers cameras draw into (8-bit colour that the shaders write display-encoded, with
// depth), and the pass that brings a target's scene buffer onto the target after its last camera:
// FXAA when asked, then that camera's post effects. Up to four buffers are kept, one per size the
// last frame used. Needs the GL context current; must be destroyed before it.
class GLCompositePass
{
public:
    struct SceneBuffer
    {
        int width = 0, height = 0;
        unsigned fbo = 0, color = 0, depth = 0;
        bool used = false;
        bool complete = false; // the driver accepted it
    };

    GLCompositePass() = default;
    ~GLCompositePass();
    GLCompositePass(const GLCompositePass&) = delete;
    GLCompositePass& operator=(const GLCompositePass&) = delete;

    // False when the plain composite does not build.
    bool Initialize();
    // Whether the upscaling composite for the camera, with or without FXAA, builds (it is built on
    // the first ask).
    bool CanUpscale(const CameraData& camera, bool fxaa);
    // A new frame: buffers the last frame did not use are released.
    void BeginFrame();
    // The buffer of that size, made (cleared) when none is kept; check `complete` when the size is
    // unusual.
    SceneBuffer& SceneBufferFor(int width, int height, bool logFailure = true);
    // Runs the composite of a picture drawn smaller than the target once for each combination of
    // FXAA and post effects, over one pixel at the origin of `region` (which the frame's own
    // composite then covers), so that its programs and the driver's code are built before
    // dynamic resolution first lowers the scale in play.
    void WarmUpscale(const CameraData& camera, bool fxaa, unsigned targetFbo, int targetWidth,
                     int targetHeight, const Rect& region, unsigned emptyVao, RenderStats& stats);
    // Drops a buffer (one the driver did not accept).
    void Discard(SceneBuffer& buffer) { Release(buffer); }
    // Draws the buffer over `region` of the target with FXAA when `fxaa` and the camera's post
    // effects. A buffer smaller than the target is upscaled bilinearly: FXAA and the post effects
    // but film grain then run first at the buffer's own size, where they cost a fraction.
    void Composite(const CameraData& camera, bool fxaa, const SceneBuffer& scene, unsigned targetFbo,
                   int targetWidth, int targetHeight, const Rect& region, unsigned emptyVao,
                   RenderStats& stats);

private:
    // One variant: bit 0 FXAA, bit 1 post effects, bit 2 film grain, bit 3 upscaled.
    struct CompositeProgram
    {
        GLLazyProgram program;
        int texel, targetSize, colorEffects, smoothVignette, contrast, saturation, tint, tintStrength,
            vignette, grain, grainTiling;
    };
    CompositeProgram& Variant(int index);
    static int PostBits(const CameraData& camera);
    // The variant that runs at the buffer's size before an upscale; 0 when none is needed.
    static int PreUpscaleBits(const CameraData& camera, bool fxaa);
    bool Upscale();
    void Draw(const CompositeProgram& program, const CameraData& camera, unsigned source, int sourceWidth,
              int sourceHeight, int targetWidth, int targetHeight, RenderStats& stats);
    static void Release(SceneBuffer& buffer);
    // Makes the buffer's textures at that size, cleared.
    static void Make(SceneBuffer& buffer, int width, int height, bool logFailure);

    std::array<CompositeProgram, 16> m_variants{};
    GLLazyProgram m_upscale; // the bilinear copy of a picture FXAA and the grade already finished
    // What the pass before an upscale writes: colour only, at the scene buffer's size.
    struct Smoothed
    {
        int width = 0, height = 0;
        unsigned fbo = 0, color = 0;
    } m_smoothed;
    std::array<SceneBuffer, 4> m_buffers{};
    unsigned m_warmUpscales = 0; // bit (FXAA | PostBits) set: that upscale was warmed
};

} // namespace tw
