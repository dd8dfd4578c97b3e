#pragma once

#include "platform/math/Rect.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderBackend.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tw
{

class Material;
class Mesh;
class ParticleSimulation;
class RenderTexture;

struct DrawOptions
{
    int layer = 0; // 0..31, matched against each camera's culling mask
    bool castShadows = true;
    bool receiveShadows = true;
};

// Collects one frame's cameras, lights, meshes and particles, and hands them sorted to its
// backend. Each frame is BeginFrame, any number of Add/Draw calls, then EndFrame. Everything
// passed by reference must outlive EndFrame. The lists keep their capacity between frames, so a
// frame like the last one allocates nothing. Main thread only.
class Renderer
{
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);

    RenderBackend& Backend() { return *m_backend; }

    // Size of the screen target in pixels (the window's drawable size).
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }

    EnvironmentSettings& Environment() { return m_environment; }

    void BeginFrame();
    void AddCamera(const CameraData& camera);
    void AddLight(const LightData& light);
    // Draws with the level of detail the current quality preset asks for.
    void DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& localToWorld,
                  const DrawOptions& options = {});
    void DrawParticles(const ParticleSimulation& simulation, const Matrix4x4& emitterToWorld,
                       const Material* material = nullptr, int layer = 0);
    // The screen overlay, drawn after every camera and its post effects, in call order, in screen
    // pixels from the top-left; colours are sRGB with alpha. DrawText lays out UTF-8 text from
    // (x, y), the top-left of its first line, with the font's pixel size; "\n" starts a new
    // line. Without a font (FontAtlas) the text is skipped. Neither allocates once the glyphs
    // in use are in the atlas.
    void DrawText(float x, float y, std::string_view text, float pixelSize, const Color& color);
    void DrawRect(const Rect& rect, const Color& color);
    FontAtlas& Font() { return m_font; }
    // The UI to draw with every frame from now on (kept across frames; null: none). The UI system
    // owns the data and resets this before it goes.
    void SetUIDrawData(const UIDrawData* ui) { m_ui = ui; }
    void EndFrame();

    // See RenderBackend::ReadPixels.
    bool ReadPixels(PixelBuffer& out, const RenderTexture* target = nullptr);
    const RenderStats& Stats() const { return m_backend->LastFrameStats(); }
    int FrameCount() const { return m_frameCount; }

private:
    std::unique_ptr<RenderBackend> m_backend;
    std::vector<CameraData> m_cameras;
    std::vector<CameraData> m_sortedCameras;
    std::vector<std::uint64_t> m_cameraKeys;
    std::vector<LightData> m_lights;
    std::vector<DrawCommand> m_draws;
    std::vector<ParticleCommand> m_particles;
    std::vector<OverlayQuad> m_overlay;
    int m_overlayTexts = 0;
    int m_overlayRects = 0;
    FontAtlas m_font;
    const UIDrawData* m_ui = nullptr;
    EnvironmentSettings m_environment;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
    int m_frameCount = 0;
    bool m_inFrame = false;
};

} // namespace tw
