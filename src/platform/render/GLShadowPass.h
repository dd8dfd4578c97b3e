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
    unsigned MapTexture() const { return m_map; }
    int Resolution() const { return m_resolution; }

private:
    GLLazyProgram m_depth;
    int m_depthViewProj = -1;
    GLLazyProgram m_depthSphere;
    int m_sphereViewProj = -1, m_sphereLightDir = -1, m_sphereRadius = -1;
    unsigned m_fbo = 0, m_map = 0;
    int m_resolution = 0;
};

} // namespace tw
