#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <numeric>

namespace tw
{
namespace
{

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m)
{
    // Centre moves with the matrix; the half size grows by the absolute rotation-scale part.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
    {
        ext[row] =
            std::fabs(m.At(row, 0)) * e.x + std::fabs(m.At(row, 1)) * e.y + std::fabs(m.At(row, 2)) * e.z;
    }
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

} // namespace

const Mesh& DrawCommand::LodForScreenRadius(float radiusPixels) const
{
    if (!lodSource)
    {
        return *mesh;
    }
    int level = lodLevel;
    for (const float radius : LOD_SCREEN_RADII)
    {
        level += radiusPixels < radius ? 1 : 0;
    }
    const Mesh& lod = lodSource->Lod(level);
    return lod.Indices().empty() ? *mesh : lod;
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : m_backend(std::move(backend))
{
    m_cameras.reserve(8);
    m_sortedCameras.reserve(8);
    m_cameraKeys.reserve(8);
    m_lights.reserve(16);
    m_draws.reserve(512);
    m_particles.reserve(32);
}

void Renderer::SetScreenSize(int width, int height)
{
    m_screenWidth = std::max(width, 1);
    m_screenHeight = std::max(height, 1);
}

void Renderer::BeginFrame()
{
    m_cameras.clear();
    m_lights.clear();
    m_draws.clear();
    m_particles.clear();
    m_inFrame = true;
}

void Renderer::AddCamera(const CameraData& camera)
{
    m_cameras.push_back(camera);
}

void Renderer::AddLight(const LightData& light)
{
    m_lights.push_back(light);
}

void Renderer::DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& localToWorld,
                        const DrawOptions& options)
{
    const int lodLevel = std::clamp(QualitySettings::Current().meshLodBias, 0, mesh.LodCount() - 1);
    const Mesh& lod = mesh.Lod(lodLevel);
    if (lod.Indices().empty())
    {
        return;
    }
    DrawCommand& d = m_draws.emplace_back();
    d.mesh = &lod;
    d.lodSource = mesh.LodCount() > 1 ? &mesh : nullptr;
    d.lodLevel = lodLevel;
    d.material = &material;
    d.localToWorld = localToWorld;
    d.worldBounds = TransformBounds(lod.GetBounds(), localToWorld);
    d.layerMask = 1u << (static_cast<unsigned>(options.layer) & 31u);
    d.castShadows = options.castShadows && !material.IsTransparent();
    d.receiveShadows = options.receiveShadows;
    d.order = static_cast<std::uint32_t>(m_draws.size() - 1);
    const std::uint64_t transparent = material.IsTransparent() ? 1 : 0;
    d.sortKey = (transparent << 63) |
                (static_cast<std::uint64_t>(material.GetShader().Index() & 0x7F) << 56) |
                (static_cast<std::uint64_t>(material.Id() & 0xFFFFFFu) << 32) | (lod.Id() & 0xFFFFFFFFu);
}

void Renderer::DrawParticles(const ParticleSimulation& simulation, const Matrix4x4& emitterToWorld,
                             const Material* material, int layer)
{
    if (simulation.ParticleCount() == 0)
    {
        return;
    }
    ParticleCommand& p = m_particles.emplace_back();
    p.simulation = &simulation;
    p.material = material;
    p.emitterToWorld = emitterToWorld;
    p.layerMask = 1u << (static_cast<unsigned>(layer) & 31u);
}

void Renderer::EndFrame()
{
    if (!m_inFrame)
    {
        Log::Error("Renderer: EndFrame without BeginFrame");
        return;
    }
    m_inFrame = false;

    std::sort(m_draws.begin(), m_draws.end(),
              [](const DrawCommand& a, const DrawCommand& b)
              { return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.order < b.order; });
    const auto firstTransparent = std::find_if(m_draws.begin(), m_draws.end(),
                                               [](const DrawCommand& d) { return (d.sortKey >> 63) != 0; });

    // Group cameras by target in order of first appearance, render textures before the screen,
    // then by depth, then by order of adding.
    m_cameraKeys.clear();
    for (std::size_t i = 0; i < m_cameras.size(); ++i)
    {
        std::size_t group = i;
        for (std::size_t j = 0; j < i; ++j)
        {
            if (m_cameras[j].targetTexture == m_cameras[i].targetTexture)
            {
                group = j;
                break;
            }
        }
        const std::uint64_t screen = m_cameras[i].targetTexture ? 0 : 1;
        m_cameraKeys.push_back((screen << 63) | (static_cast<std::uint64_t>(group) << 40) | i);
    }
    std::sort(m_cameraKeys.begin(), m_cameraKeys.end(),
              [this](std::uint64_t a, std::uint64_t b)
              {
                  const std::uint64_t ga = a >> 40, gb = b >> 40;
                  if (ga != gb)
                  {
                      return ga < gb;
                  }
                  const CameraData& ca = m_cameras[a & 0xFFFFFFFFFFu];
                  const CameraData& cb = m_cameras[b & 0xFFFFFFFFFFu];
                  if (ca.depth != cb.depth)
                  {
                      return ca.depth < cb.depth;
                  }
                  return a < b;
              });
    m_sortedCameras.clear();
    for (const std::uint64_t key : m_cameraKeys)
    {
        m_sortedCameras.push_back(m_cameras[key & 0xFFFFFFFFFFu]);
    }

    RenderFrame frame;
    frame.cameras = m_sortedCameras;
    frame.lights = m_lights;
    frame.draws = m_draws;
    frame.opaqueCount = static_cast<std::size_t>(firstTransparent - m_draws.begin());
    frame.particles = m_particles;
    frame.environment = m_environment;
    frame.quality = QualitySettings::Current();
    frame.screenWidth = m_screenWidth;
    frame.screenHeight = m_screenHeight;
    m_backend->Render(frame);
    ++m_frameCount;
}

bool Renderer::ReadPixels(PixelBuffer& out, const RenderTexture* target)
{
    return m_backend->ReadPixels(target, out);
}

} // namespace tw
