#pragma once

#include "platform/render/GLLazyProgram.h"

#include <cstddef>
#include <vector>

namespace tw
{

class GLResources;
struct Matrix4x4;
struct CameraData;
struct RenderFrame;
struct RenderStats;

// A camera's particles as camera-facing instanced quads, after its meshes, blended over them
// without writing depth; one draw per particle system. Needs the GL context current; must be
// destroyed before it.
class GLParticlePass
{
public:
    GLParticlePass();
    ~GLParticlePass();
    GLParticlePass(const GLParticlePass&) = delete;
    GLParticlePass& operator=(const GLParticlePass&) = delete;

    // Draws the particles the camera's culling mask lets through; true when it used its program.
    bool Render(const RenderFrame& frame, const CameraData& camera, const Matrix4x4& viewProj,
                GLResources& resources, RenderStats& stats);

private:
    GLLazyProgram m_program;
    int m_viewProj = -1, m_exposure = -1, m_cameraRight = -1, m_cameraUp = -1, m_hasTexture = -1,
        m_additive = -1, m_color = -1;
    unsigned m_buffer = 0;
    std::size_t m_capacity = 0;
    std::vector<float> m_data;
    std::vector<int> m_ranges; // per system drawn: command index, first particle, count
};

} // namespace tw
