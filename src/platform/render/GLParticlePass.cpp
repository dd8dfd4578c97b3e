/*
 * Packs the particles of all systems the camera can see into one float array, uploads it once,
 * then makes one instanced draw of a quad per system. The first loop in Render writes a triple
 * into m_ranges for each system that has particles, and the second loop reads the triples back to
 * find the command and its slice of the buffer. Drawing goes to whichever framebuffer is bound.
 * Blending stays on and depth writes stay off afterwards; GLRenderBackend::RenderCamera resets
 * both.
 */
#include "platform/render/GLParticlePass.h"

#include "platform/render/ColorSpace.h"
#include "platform/render/GLResources.h"
#include "platform/render/GLShaderSources.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderPlan.h"

#include <epoxy/gl.h>

namespace tw
{
namespace
{

constexpr int PARTICLE_FLOATS = 8; // centre and size, colour

} // namespace

// The buffer only gets its name here; storage comes with the first Upload. The reserves cover 1024
// particles and 21 systems (64 / 3), and both vectors may grow past that.
GLParticlePass::GLParticlePass()
{
    glGenBuffers(1, &m_buffer);
    m_data.reserve(1024 * PARTICLE_FLOATS);
    m_ranges.reserve(64);
}

GLParticlePass::~GLParticlePass()
{
    glDeleteBuffers(1, &m_buffer);
}

bool GLParticlePass::Render(const RenderFrame& frame, const CameraData& camera, const Matrix4x4& viewProj,
                            GLResources& resources, RenderStats& stats)
{
    // Clearing keeps the vectors' memory, so frames with similar particle counts do not allocate
    // again.
    m_data.clear();
    m_ranges.clear();
    for (std::size_t i = 0; i < frame.particles.size(); ++i)
    {
        const ParticleCommand& command = frame.particles[i];
        if ((command.layerMask & camera.cullingMask) == 0)
        {
            continue;
        }
        // A command must carry a simulation, while its material may be null and is checked below.
        const ParticleSimulation& sim = *command.simulation;
        const ParticleSettings& settings = sim.Settings();
        const int first = static_cast<int>(m_data.size() / PARTICLE_FLOATS);
        for (int p = 0; p < sim.ParticleCount(); ++p)
        {
            const Particle& particle = sim.Particles()[p];
            // Runs from 0 at birth to 1 at the end of the lifetime. At age 1.5 of 2 it is 0.75, so
            // a shrinking particle has a quarter of its size left and a fading one a quarter of
            // its alpha.
            const float life = Mathf::Clamp01(particle.age / particle.lifetime);
            const Vector3 pos = sim.WorldPosition(p, command.emitterToWorld);
            const Color c = ColorSpace::ToLinear(particle.color);
            const float size = settings.sizeOverLifetime ? particle.size * (1.0f - life) : particle.size;
            const float alpha = settings.fadeOut ? c.a * (1.0f - life) : c.a;
            const float values[PARTICLE_FLOATS] = {pos.x, pos.y, pos.z, size, c.r, c.g, c.b, alpha};
            m_data.insert(m_data.end(), values, values + PARTICLE_FLOATS);
        }
        // What this system added to the shared array; a system that added nothing gets no range
        // and so no empty draw.
        const int count = static_cast<int>(m_data.size() / PARTICLE_FLOATS) - first;
        if (count > 0)
        {
            m_ranges.push_back(static_cast<int>(i));
            m_ranges.push_back(first);
            m_ranges.push_back(count);
        }
    }
    // Leaving before Ensure means the program is not built until there is a particle to draw.
    if (m_ranges.empty())
    {
        return false;
    }
    const bool built =
        m_program.Ensure({GLShaderSources::PARTICLE_VERTEX},
                         {GLShaderSources::DISPLAY_ENCODE, GLShaderSources::PARTICLE_FRAGMENT}, "Particles",
                         [this](unsigned)
                         {
                             m_viewProj = m_program.Uniform("u_viewProj");
                             m_exposure = m_program.Uniform("u_exposure");
                             m_cameraRight = m_program.Uniform("u_cameraRight");
                             m_cameraUp = m_program.Uniform("u_cameraUp");
                             m_hasTexture = m_program.Uniform("u_hasTexture");
                             m_additive = m_program.Uniform("u_additive");
                             m_color = m_program.Uniform("u_color");
                             // A sampler's unit is stored in the program, so setting it once per
                             // build is enough. Unit 0 must match the BindTexture call below.
                             glUniform1i(m_program.Uniform("u_mainTex"), 0);
                         });
    if (!built)
    {
        return false;
    }
    GLResources::Upload(m_buffer, m_data, m_capacity);
    glUseProgram(m_program.Id());
    glUniformMatrix4fv(m_viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1f(m_exposure, RenderPlan::ExposureOf(camera));
    const Vector3 right = camera.rotation * Vector3::Right();
    const Vector3 up = camera.rotation * Vector3::Up();
    glUniform3f(m_cameraRight, right.x, right.y, right.z);
    glUniform3f(m_cameraUp, up.x, up.y, up.z);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(resources.MeshVao(resources.Quad()));
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    for (std::size_t r = 0; r < m_ranges.size(); r += 3)
    {
        const ParticleCommand& command = frame.particles[static_cast<std::size_t>(m_ranges[r])];
        const int first = m_ranges[r + 1];
        const int count = m_ranges[r + 2];
        const Material* material = command.material;
        const bool additive = material && material->GetShader().Blend() == BlendMode::Additive;
        if (additive)
        {
            // The source's alpha carries no weight in this blend, so u_additive tells the shader
            // which mode is on.
            glBlendFunc(GL_ONE, GL_ONE);
        }
        else
        {
            // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives
            // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        const Color tint = material ? ColorSpace::ToLinear(material->GetColor()) : Color::White();
        glUniform4f(m_color, tint.r, tint.g, tint.b, tint.a);
        glUniform1i(m_additive, additive ? 1 : 0);
        const Texture* texture = material ? material->MainTexture().get() : nullptr;
        resources.BindTexture(texture, 0);
        glUniform1i(m_hasTexture, texture ? 1 : 0);
        // glVertexAttribPointer records the array buffer bound at the time of the call, so the
        // particle buffer has to be the bound one here.
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        // The draw call takes no first instance, so the slice is chosen by moving the attribute
        // pointers: first = 100 starts at 100 * 8 * 4 = 3200 bytes, with the colours at 3216.
        const std::size_t base = static_cast<std::size_t>(first) * PARTICLE_FLOATS * sizeof(float);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, PARTICLE_FLOATS * sizeof(float),
                              reinterpret_cast<void*>(base));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, PARTICLE_FLOATS * sizeof(float),
                              reinterpret_cast<void*>(base + 4 * sizeof(float)));
        // The quad's vertex array has all the mesh instance attributes enabled, but a particle
        // fills only 3 and 4. The rest would still read through pointers left by mesh draws.
        for (GLuint a = 5; a < 3 + GLResources::INSTANCE_ATTRIBUTES; ++a)
        {
            glDisableVertexAttribArray(a);
        }
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, count);
        // The enable flags belong to the vertex array, which mesh draws share, and DrawInstances
        // sets only pointers, so they must be back on before the quad is drawn as a mesh.
        for (GLuint a = 5; a < 3 + GLResources::INSTANCE_ATTRIBUTES; ++a)
        {
            glEnableVertexAttribArray(a);
        }
        ++stats.drawCalls;
        stats.particles += count;
    }
    glEnable(GL_CULL_FACE);
    return true;
}

} // namespace tw
