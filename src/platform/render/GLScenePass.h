#pragma once

#include "platform/render/GLLazyProgram.h"
#include "platform/render/RenderPlan.h"

#include <array>
#include <cstdint>

namespace tw
{

class GLResources;
class Material;

// One camera's meshes into the bound scene buffer, from the camera's plan (RenderPlan::PlanCamera):
// the clear, then opaque and transparent batches with the lit shader's variants. A variant leaves
// out what its draws do not use (lighting, shadow taps, texture, highlights, exact spheres) and
// fixes its light counts; each builds the first time a draw needs it, and a variant that fails
// stands in with the plain lit one. Needs the GL context current; must be destroyed before it.
class GLScenePass
{
public:
    // False when the plain lit variant does not build.
    bool Initialize();
    // Clears the camera's viewport and draws its batches.
    // The shadow map is `shadowMapSize` texels a side, of which the plan's shadow covers the
    // `shadowResolution` square at its origin.
    void Render(const RenderFrame& frame, const CameraData& camera, RenderPlan& plan, unsigned shadowMap,
                int shadowResolution, int shadowMapSize, GLResources& resources, RenderStats& stats);
    // Another pass used its own program: the next draw selects its variant again.
    void ForgetProgram() { m_current = nullptr; }

private:
    struct LitProgram
    {
        GLLazyProgram program;
        std::uint32_t cameraSerial = 0; // the camera whose uniforms it holds
        int viewProj, exposure, shadowMatrix, shadowNormalBias, uvScaleOffset, color, emission, rim, specular,
            ambientSky, ambientGround, cameraPos, dirDirection, dirColor, pointPositionRange, pointColor,
            shadowTexel, shadowExtent, shadowStrength, sphereRadius, sphereEdge;
    };
    // What picks a lit variant. Unlit variants ignore the rest.
    struct LitKey
    {
        bool lit = true;
        int shadowTaps = 0; // 0 (no shadow map), 1 or 4
        bool textured = false;
        bool specular = false;
        int directional = 0; // lights the camera sees, up to MAX_DIRECTIONAL and MAX_POINT
        int point = 0;
        bool exactSphere = false; // lit only
        int Taps() const;         // 0, 1 or 4
        int Index() const;
    };
    static constexpr int MAX_DIRECTIONAL = RenderPlan::MAX_DIRECTIONAL;
    static constexpr int MAX_POINT = RenderPlan::MAX_POINT;
    static constexpr int LIT_VARIANTS = 2 * 3 * 2 * 2 * 2 * (MAX_DIRECTIONAL + 1) * (MAX_POINT + 1);
    // What every lit variant needs from the camera being drawn.
    struct CameraUniforms
    {
        Matrix4x4 viewProj;
        float exposure = 1.0f;
        Vector3 cameraPos;
        const RenderPlan::Lights* lights = nullptr;
        const RenderPlan::Shadow* shadow = nullptr;
        int shadowTaps = 0;
        int shadowResolution = 0;
        int shadowMapSize = 0;
        Matrix4x4 shadowMatrix;     // world to the map's texture coordinates, in its used square
        float unitsPerPixel = 0.0f; // world units a pixel spans at distance 1
    };

    LitProgram& LitVariant(const LitKey& key);
    // Selects the lit variant for the material and gives it this camera's uniforms.
    void UseLit(const Material& material, bool exactSphere);
    void BindMaterial(const Material& material, GLResources& resources);

    std::array<LitProgram, LIT_VARIANTS> m_lit{};
    LitProgram* m_current = nullptr;
    const Material* m_boundMaterial = nullptr;
    CameraUniforms m_camera;
    std::uint32_t m_cameraSerial = 0;
};

} // namespace tw
