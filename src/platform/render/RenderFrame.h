#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/CameraData.h"
#include "platform/render/LightData.h"
#include "platform/render/QualitySettings.h"

#include <cstdint>
#include <span>

namespace tw
{

class FontAtlas;
class Material;
class Mesh;
class ParticleSimulation;
struct UIDrawData;

// Light that reaches every surface from the sky above and the ground below, blended by how far
// the surface faces up (sRGB colours).
struct EnvironmentSettings
{
    Color ambientSky{0.62f, 0.68f, 0.78f, 1.0f};
    Color ambientGround{0.36f, 0.33f, 0.30f, 1.0f};
    float ambientIntensity = 0.55f;
};

// On-screen radii, in pixels, below which a mesh with levels of detail drops one more level. The
// factory's spheres (28, 18 and 10 segments) keep their outline within about three quarters of a
// pixel of a circle down to these sizes.
inline constexpr float LOD_SCREEN_RADII[] = {48.0f, 15.0f};

// One mesh to draw this frame.
struct DrawCommand
{
    const Mesh* mesh = nullptr;      // the level of detail the quality preset asks for
    const Mesh* lodSource = nullptr; // the mesh with its levels, when it has more than one
    int lodLevel = 0;                // the level of `mesh` in `lodSource`
    const Material* material = nullptr;
    Matrix4x4 localToWorld;
    Bounds worldBounds;
    std::uint32_t layerMask = 1; // 1 << layer
    bool castShadows = true;
    bool receiveShadows = true;
    std::uint64_t sortKey = 0; // opaque before transparent, then shader, material, mesh
    std::uint32_t order = 0;   // submission order, the tie-break

    // `mesh`, or a coarser level when the mesh covers fewer pixels than LOD_SCREEN_RADII ask.
    const Mesh& LodForScreenRadius(float radiusPixels) const;
};

// A rectangle of the screen overlay (text and UI panels), in screen pixels from the top-left,
// coloured (sRGB, with alpha) and textured from the font atlas; solid rectangles sample its
// covered corner.
struct OverlayQuad
{
    float x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color color;
};

struct ParticleCommand
{
    const ParticleSimulation* simulation = nullptr;
    const Material* material = nullptr; // null: the built-in soft dot
    Matrix4x4 emitterToWorld;
    std::uint32_t layerMask = 1;
};

// Everything a backend needs to draw one frame. Cameras come grouped by target (render
// textures first, the screen last) and by depth within a group; draws come sorted by sortKey,
// the opaque ones first.
struct RenderFrame
{
    std::span<const CameraData> cameras;
    std::span<const LightData> lights;
    std::span<const DrawCommand> draws;
    std::size_t opaqueCount = 0;
    std::span<const ParticleCommand> particles;
    EnvironmentSettings environment;
    // Drawn over the screen after every camera and its post effects, in order.
    std::span<const OverlayQuad> overlay;
    FontAtlas* font = nullptr; // the atlas the overlay's glyphs sample
    int overlayTexts = 0;
    int overlayRects = 0;
    // The UI, drawn after the overlay's cameras and post effects and before the overlay, at the
    // window's full resolution (UIDrawData); null when there is none.
    const UIDrawData* ui = nullptr;
    QualityPreset quality{};
    int screenWidth = 0;
    int screenHeight = 0;
    // The screen's cameras draw at this fraction of its width and height into an off-screen
    // target, which is then upscaled onto the screen; render textures and the overlay always draw
    // at their full size.
    float renderScale = 1.0f;
    // Dynamic resolution is on: the render scale may drop below 1 in any frame.
    bool dynamicResolution = false;
};

struct RenderStats
{
    int cameras = 0;
    int drawCalls = 0; // instanced draws issued (a batch of balls is one)
    int instances = 0; // meshes drawn, over every camera and the shadow pass
    int particles = 0;
    long long triangles = 0;
    int exactSpheres = 0; // spheres drawn exactly, pixel by pixel, instead of as meshes
    int overlayTexts = 0; // DrawText calls that drew
    int overlayRects = 0;
    int overlayQuads = 0; // glyphs and rectangles
    int uiDrawCalls = 0;  // UI batches drawn (also counted in drawCalls)
    int uiVertices = 0;
    float renderScale = 1.0f; // what the screen's cameras drew at (1 when a smaller target failed)
};

} // namespace tw
