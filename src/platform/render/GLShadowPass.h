#pragma once

#include "platform/render/GLLazyProgram.h"

namespace tw
{

class GLResources;
class RenderPlan;
struct RenderFrame;
struct RenderStats;

// The directional shadow map: 16-bit depth of the casters' faces turned away from the light, with
// spheres as light-facing squares taking the depth of the sphere's far side when the preset draws
// spheres exactly. The map texture always exists, so the lit shaders' shadow sampler is complete
// even while shadows are off. Needs the GL context current; must be destroyed before it.
class GLShadowPass
{
public:
    GLShadowPass();
    ~GLShadowPass();
    GLShadowPass(const GLShadowPass&) = delete;
    GLShadowPass& operator=(const GLShadowPass&) = delete;

    // False when the depth program does not build.
    bool Initialize();
    // Plans the frame's shadow (RenderPlan::PlanShadow) and draws the map when there is one.
    void Render(const RenderFrame& frame, RenderPlan& plan, GLResources& resources, RenderStats& stats);
    // Once a map exists: clears a texel of it as a frame drawn smaller than the map clears its
    // part, so that the driver builds what that takes now rather than when the scale first drops
    // in play. Call before Render.
    void WarmPartialClear();
    unsigned MapTexture() const { return m_map; }
    // The side of the square the last map was drawn into, at the texture's origin.
    int Resolution() const { return m_resolution; }
    // The texture's side: the least power of two that holds the resolution. Its size changes only
    // when the render scale crosses a power of two, and a software rasteriser, which builds its
    // shaders anew for a sampler whose size turns from a power of two to another size, keeps them.
    int MapSize() const { return m_size; }

private:
    GLLazyProgram m_depth;
    int m_depthViewProj = -1;
    GLLazyProgram m_depthSphere;
    int m_sphereViewProj = -1, m_sphereLightDir = -1, m_sphereRadius = -1;
    unsigned m_fbo = 0, m_map = 0;
    int m_resolution = 0;
    int m_size = 0;
    bool m_partialClearWarm = false;
};

} // namespace tw
