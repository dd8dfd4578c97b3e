/*
 * Collects what a frame should show and hands it to a backend in a settled order. Between
 * BeginFrame and EndFrame, calls append cameras, lights, draws, particles and overlay quads to
 * lists; EndFrame sorts draws and cameras, fills a RenderFrame and has the backend render it. Draw
 * and particle commands store pointers to meshes, materials and simulations, so those must stay
 * alive until EndFrame returns. The render scale is either fixed or steered by reported frame
 * times.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tw
{
namespace
{

// The result encloses the turned box but can be looser than the mesh: half sizes of 1 turned 45
// degrees about z give 0.707 + 0.707 = 1.414 along x and y.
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

// Starts at the level the preset chose and goes one coarser for each threshold the radius is
// under: from level 1, a radius below two thresholds asks for level 3. A mesh without further
// levels, or an empty level, falls back to the mesh picked in DrawMesh.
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
    // Starting capacities, not limits; clearing the lists each frame keeps whatever they have
    // grown to.
    m_cameras.reserve(8);
    m_sortedCameras.reserve(8);
    m_cameraKeys.reserve(8);
    m_lights.reserve(16);
    m_draws.reserve(512);
    m_particles.reserve(32);
    m_overlay.reserve(2048);
}

void Renderer::SetScreenSize(int width, int height)
{
    m_screenWidth = std::max(width, 1);
    m_screenHeight = std::max(height, 1);
}

void Renderer::SetRenderScale(float scale)
{
    // std::clamp lets NaN through, hence the separate finite test.
    m_fixedScale = std::isfinite(scale) ? std::clamp(scale, DynamicResolution::STEP, 1.0f) : 1.0f;
}

void Renderer::SetDynamicResolution(bool on)
{
    // Only switching from off to on restarts at full scale, so passing true every frame keeps the
    // scale reached so far.
    if (on && !m_dynamicOn)
    {
        m_dynamic.SetRange(QualitySettings::Current().minRenderScale);
        m_dynamic.Reset(1.0f);
    }
    m_dynamicOn = on;
}

void Renderer::ReportFrameTime(float busySeconds, int targetFrameRate)
{
    if (m_dynamicOn)
    {
        m_dynamic.SetRange(QualitySettings::Current().minRenderScale);
        m_dynamic.SetTargetFrameRate(targetFrameRate);
        m_dynamic.Update(busySeconds);
    }
}

float Renderer::RenderScale() const
{
    return m_dynamicOn ? m_dynamic.Scale() : m_fixedScale;
}

void Renderer::BeginFrame()
{
    m_cameras.clear();
    m_lights.clear();
    m_draws.clear();
    m_particles.clear();
    m_overlay.clear();
    m_overlayTexts = 0;
    m_overlayRects = 0;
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
    // The clamp needs LodCount() to be at least 1; a bias beyond the last level picks the last.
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
    // The mask keeps the shift within 32 bits, so layer 33 lands on the bit of layer 1.
    d.layerMask = 1u << (static_cast<unsigned>(options.layer) & 31u);
    d.castShadows = options.castShadows && !material.IsTransparent();
    d.receiveShadows = options.receiveShadows;
    // Submission number, counted from 0, which breaks ties between equal sort keys.
    d.order = static_cast<std::uint32_t>(m_draws.size() - 1);
    const std::uint64_t transparent = material.IsTransparent() ? 1 : 0;
    // From the top: 1 bit transparent, 7 bits shader, 24 bits material, 32 bits mesh. An opaque
    // draw with shader 2, material 5 and mesh 7 gets 0x0200000500000007. Wider numbers are cut to
    // their field, so equal keys don't prove equal materials or meshes.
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

void Renderer::DrawRect(const Rect& rect, const Color& color)
{
    if (rect.width <= 0.0f || rect.height <= 0.0f)
    {
        return;
    }
    OverlayQuad& q = m_overlay.emplace_back();
    q.x = rect.x, q.y = rect.y, q.width = rect.width, q.height = rect.height;
    // Both corners share one atlas coordinate, so the whole quad samples a single point and can
    // sit in the same list as glyphs, in call order.
    q.u0 = q.u1 = m_font.SolidU();
    q.v0 = q.v1 = m_font.SolidV();
    q.color = color;
    ++m_overlayRects;
}

void Renderer::DrawText(float x, float y, std::string_view text, float pixelSize, const Color& color)
{
    if (text.empty() || !m_font.Ready())
    {
        return;
    }
    const int size = static_cast<int>(std::lround(pixelSize));
    const FontAtlas::LineMetrics metrics = m_font.Metrics(size);
    // Whole pixels keep the glyphs as sharp as FreeType drew them.
    const float left = std::round(x);
    float penX = left;
    // y is the top of the first line: with y 10 and an ascender of 11.6 the baseline is at 22.
    float baseline = std::round(y + metrics.ascender);
    std::size_t i = 0;
    while (i < text.size())
    {
        // UTF-8; a malformed byte stands for itself.
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t cp = lead;
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text takes the else branch, so no byte past the end
        // is read.
        if (extra > 0 && i + static_cast<std::size_t>(extra) < text.size())
        {
            // Keeps the lead byte's payload bits; each following byte adds six. For C3 A9, 0xC3 &
            // 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
            cp = lead & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k)
            {
                const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
                if ((next & 0xC0) != 0x80)
                {
                    cp = lead;
                    // Only the lead byte is then consumed, and the byte that broke the sequence is
                    // decoded afresh on the next pass.
                    extra = 0;
                    break;
                }
                cp = (cp << 6) | (next & 0x3F);
            }
        }
        else
        {
            extra = 0;
        }
        i += 1 + static_cast<std::size_t>(extra);
        if (cp == '\n')
        {
            penX = left;
            baseline += std::round(metrics.lineHeight);
            continue;
        }
        const FontAtlas::Glyph* glyph = m_font.Find(cp, size);
        // A character without a glyph leaves the pen where it is.
        if (!glyph)
        {
            continue;
        }
        // A glyph without width adds no quad but still moves the pen.
        if (glyph->width > 0.0f)
        {
            OverlayQuad& q = m_overlay.emplace_back();
            q.x = penX + glyph->left;
            q.y = baseline + glyph->top;
            q.width = glyph->width;
            q.height = glyph->height;
            q.u0 = glyph->u0, q.v0 = glyph->v0, q.u1 = glyph->u1, q.v1 = glyph->v1;
            q.color = color;
        }
        penX += std::round(glyph->advance);
    }
    // Counts calls, not glyphs or lines.
    ++m_overlayTexts;
}

void Renderer::EndFrame()
{
    if (!m_inFrame)
    {
        Log::Error("Renderer: EndFrame without BeginFrame");
        return;
    }
    m_inFrame = false;

    // The transparent bit leads the key, so opaque draws come first. std::sort isn't stable, so
    // the submission number keeps equal keys in a repeatable order.
    std::sort(m_draws.begin(), m_draws.end(),
              [](const DrawCommand& a, const DrawCommand& b)
              { return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.order < b.order; });
    // Without transparent draws this is the end, and opaqueCount becomes the full count.
    const auto firstTransparent = std::find_if(m_draws.begin(), m_draws.end(),
                                               [](const DrawCommand& d) { return (d.sortKey >> 63) != 0; });

    // Group cameras by target in order of first appearance, render textures before the screen,
    // then by depth, then by order of adding.
    m_cameraKeys.clear();
    for (std::size_t i = 0; i < m_cameras.size(); ++i)
    {
        // The group is the index of the first camera with the same target. Screen, texture, screen
        // gives groups 0, 1, 0, and the texture's camera still sorts first because its top bit is
        // 0.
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
        // Bit 63 marks the screen, the group starts at bit 40, and the low 40 bits hold the
        // camera's index, which the sort and the copy below read back.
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
                  // Within one group the upper bits match, so this compares the indices.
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
    frame.overlay = m_overlay;
    frame.font = &m_font;
    frame.overlayTexts = m_overlayTexts;
    frame.overlayRects = m_overlayRects;
    frame.ui = m_ui;
    frame.quality = QualitySettings::Current();
    frame.screenWidth = m_screenWidth;
    frame.screenHeight = m_screenHeight;
    if (m_dynamicOn)
    {
        // Must come before RenderScale() is read below, so this frame's scale follows the new
        // range.
        m_dynamic.SetRange(frame.quality.minRenderScale); // the preset may have changed
    }
    frame.renderScale = RenderScale();
    frame.dynamicResolution = m_dynamicOn;
    m_backend->Render(frame);
    ++m_frameCount;
}

bool Renderer::ReadPixels(PixelBuffer& out, const RenderTexture* target)
{
    return m_backend->ReadPixels(target, out);
}

} // namespace tw
