/*
 * Draws the frame's shadow casters as seen from the light into a depth-only framebuffer, whose
 * texture is set up for depth comparison when sampled. RenderPlan supplies the casters as batches
 * over one shared instance list, and GLResources uploads and draws them. Ordinary meshes go
 * through one program; spheres may go through a second, built from the same sources behind a
 * define. The texture outlives the frame and is reallocated only when its power-of-two side
 * changes, while each frame clears and draws just the corner it uses.
 */
#include "platform/render/GLShadowPass.h"

#include "platform/render/GLResources.h"
#include "platform/render/GLShaderSources.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderPlan.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace tw
{

GLShadowPass::GLShadowPass()
{
    glGenTextures(1, &m_map);
    glGenFramebuffers(1, &m_fbo);
}

GLShadowPass::~GLShadowPass()
{
    glDeleteTextures(1, &m_map);
    glDeleteFramebuffers(1, &m_fbo);
}

bool GLShadowPass::Initialize()
{
    return m_depth.Ensure({GLShaderSources::DEPTH_VERTEX}, {GLShaderSources::DEPTH_FRAGMENT}, "Depth",
                          [this](unsigned) { m_depthViewProj = m_depth.Uniform("u_viewProj"); });
}

void GLShadowPass::WarmPartialClear()
{
    if (m_partialClearWarm || m_size <= 1)
    {
        return; // done, or no map yet (or one too small to be drawn in part)
    }
    // Set before the work, so this runs once. The clear wipes a real texel, which is why Render
    // has to redraw the map afterwards.
    m_partialClearWarm = true;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GLShadowPass::Render(const RenderFrame& frame, RenderPlan& plan, GLResources& resources,
                          RenderStats& stats)
{
    if (!plan.PlanShadow(frame, frame.quality.exactSpheres))
    {
        return;
    }
    if (frame.quality.exactSpheres)
    {
        // The define selects the sphere variant of the same sources. It is requested only here, so
        // presets without exact spheres never ask for this program.
        const char* define = "#define EXACT_SPHERE\n";
        const bool built = m_depthSphere.Ensure({define, GLShaderSources::DEPTH_VERTEX},
                                                {define, GLShaderSources::DEPTH_FRAGMENT}, "Depth (spheres)",
                                                [this](unsigned)
                                                {
                                                    m_sphereViewProj = m_depthSphere.Uniform("u_viewProj");
                                                    m_sphereLightDir = m_depthSphere.Uniform("u_lightDir");
                                                    m_sphereRadius = m_depthSphere.Uniform("u_sphereRadius");
                                                });
        if (!built)
        {
            // Without the sphere program the frame is planned again with ordinary spheres. This
            // must come before GetShadow and the instance upload, which have to see the final
            // plan.
            plan.PlanShadow(frame, false);
        }
    }
    const RenderPlan::Shadow& shadow = plan.GetShadow();
    const int resolution = shadow.resolution;
    int size = 1;
    // Rounds up to a power of two: 1500 gives 2048, while 1024 stays 1024.
    while (size < resolution)
    {
        size *= 2;
    }
    m_resolution = resolution;
    if (m_size != size)
    {
        m_size = size;
        glBindTexture(GL_TEXTURE_2D, m_map);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a sample yields the result of reference <= stored depth, and linear
        // filtering blends neighbouring results instead of raw depths.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_map, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    resources.UploadInstances(plan.Instances());

    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, resolution, resolution);
    // The used square and a margin of two texels, which the filter's taps at its edge read.
    const int cleared = std::min(resolution + 2, size);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor, not the viewport. A resolution of 1500 in a 2048 map clears 1502
    // texels a side; 1024 in a 1024 map clears all 1024.
    glScissor(0, 0, cleared, cleared);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Only the faces turned away from the light go into the map: a closed mesh's far side casts
    // the same shadow without darkening its own lit side, and a floor seen from above (the largest
    // caster of most scenes, with nothing under it) costs the map nothing.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    if (shadow.exactSpheres)
    {
        // Uniforms stay with their program, so these hold for every sphere batch below and only
        // the radius changes per batch.
        glUseProgram(m_depthSphere.Id());
        glUniformMatrix4fv(m_sphereViewProj, 1, GL_FALSE, shadow.lightViewProj.m);
        glUniform3f(m_sphereLightDir, shadow.towardsLight.x, shadow.towardsLight.y, shadow.towardsLight.z);
    }
    glUseProgram(m_depth.Id());
    glUniformMatrix4fv(m_depthViewProj, 1, GL_FALSE, shadow.lightViewProj.m);
    for (const RenderPlan::Batch& batch : plan.Batches())
    {
        if (batch.exactSphere)
        {
            // The square faces the light however it is wound.
            glDisable(GL_CULL_FACE);
            glUseProgram(m_depthSphere.Id());
            glUniform1f(m_sphereRadius, batch.mesh->SphereRadius());
            stats.exactSpheres += batch.count;
        }
        // The square replaces the sphere's mesh, but the radius above still comes from the batch's
        // own mesh.
        const Mesh& mesh = batch.exactSphere ? resources.SphereSquare() : *batch.mesh;
        const int indexCount = resources.DrawInstances(mesh, batch.firstInstance, batch.count);
        if (batch.exactSphere)
        {
            glEnable(GL_CULL_FACE);
            glUseProgram(m_depth.Id());
        }
        ++stats.drawCalls;
        stats.instances += batch.count;
        // Widened before multiplying so that large counts do not overflow int: 36 indices and 10
        // instances add 12 * 10 = 120.
        stats.triangles += static_cast<long long>(indexCount / 3) * batch.count;
    }
    // Offset, scissor and front-face culling would distort later drawing. The framebuffer,
    // viewport, depth test and culling itself stay as set, so whatever draws next must set its
    // own.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
}

} // namespace tw
