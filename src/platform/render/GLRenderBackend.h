#pragma once

#include "platform/render/RenderBackend.h"

#include <array>
#include <memory>
#include <vector>

namespace tw
{

class Material;
class Mesh;
class Texture;

// The OpenGL 3.3 core backend (shaders GLSL ES 3.00 compatible). Per frame: one directional
// shadow map, then each camera into a linear HDR scene buffer (multisampled when the quality
// preset asks), opaque meshes instanced by mesh and material, transparent meshes back to front,
// particles as camera-facing instanced quads; after the last camera of a target, one composite
// pass (post effects, sRGB encoding) and, when that camera asks for it, FXAA. Needs the GL
// context current for its whole life and must be destroyed before the context.
class GLRenderBackend final : public RenderBackend
{
public:
    // Null, with the compile log as an error, when the shaders do not build.
    static std::unique_ptr<GLRenderBackend> Create();
    ~GLRenderBackend() override;
    GLRenderBackend(const GLRenderBackend&) = delete;
    GLRenderBackend& operator=(const GLRenderBackend&) = delete;

    std::string_view Name() const override { return "gl"; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(const RenderTexture* target, PixelBuffer& out) override;
    const RenderStats& LastFrameStats() const override { return m_stats; }

private:
    struct LitProgram
    {
        unsigned id = 0;
        int viewProj, shadowMatrix, shadowNormalBias, uvScaleOffset, color, emission, smoothness, lit,
            specular, mainTex, decodeTex, ambientSky, ambientGround, cameraPos, dirCount, dirDirection,
            dirColor, pointCount, pointPositionRange, pointColor, shadowTaps, shadowMap, shadowTexel,
            shadowStrength;
    };
    struct ParticleProgram
    {
        unsigned id = 0;
        int viewProj, cameraRight, cameraUp, mainTex, hasTexture, additive, color;
    };
    struct CompositeProgram
    {
        unsigned id = 0;
        int scene, targetSize, post, colorEffects, smoothVignette, exposure, contrast, saturation, tint,
            tintStrength, vignette, grain, grainTiling;
    };
    struct SceneBuffer
    {
        int width = 0, height = 0, samples = 0;
        unsigned msFbo = 0, msColor = 0, msDepth = 0; // multisampled, when samples > 1
        unsigned fbo = 0, color = 0, depth = 0;       // resolved (or the only one)
        bool used = false;
    };
    struct ColorBuffer
    {
        int width = 0, height = 0;
        unsigned fbo = 0, color = 0;
    };
    struct Batch
    {
        const Mesh* mesh;
        const Material* material;
        int firstInstance;
        int count;
    };

    GLRenderBackend() = default;
    bool Initialize();
    void RenderShadowMap(const RenderFrame& frame);
    void RenderCamera(const RenderFrame& frame, const CameraData& camera, int targetWidth, int targetHeight);
    void DrawBatches(const std::vector<Batch>& batches, std::size_t first, std::size_t last, bool depthOnly);
    void DrawParticles(const RenderFrame& frame, const CameraData& camera, const Matrix4x4& viewProj);
    void Composite(const CameraData& camera, const SceneBuffer& scene, unsigned targetFbo, int targetWidth,
                   int targetHeight, const Rect& region);
    void AppendInstance(const DrawCommand& draw);
    void UploadInstances(unsigned buffer, const std::vector<float>& data, std::size_t& capacity);
    void BindMaterial(const Material& material);
    void BindTexture(const Texture* texture, int unit, bool& decode);
    unsigned MeshVao(const Mesh& mesh);
    SceneBuffer& SceneBufferFor(int width, int height, int samples);
    ColorBuffer& ColorBufferFor(int width, int height);
    unsigned TargetFbo(const RenderTexture* target);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    LitProgram m_lit;
    unsigned m_depthProgram = 0;
    int m_depthViewProj = -1;
    ParticleProgram m_particle;
    CompositeProgram m_composite;
    unsigned m_fxaaProgram = 0;
    int m_fxaaImage = -1, m_fxaaTexel = -1;

    unsigned m_emptyVao = 0;
    unsigned m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;
    unsigned m_particleBuffer = 0;
    std::size_t m_particleCapacity = 0;
    unsigned m_whiteTexture = 0;
    std::shared_ptr<Mesh> m_quad;

    unsigned m_shadowFbo = 0, m_shadowMap = 0;
    int m_shadowResolution = 0;
    bool m_shadowActive = false;
    Matrix4x4 m_shadowMatrix;
    float m_shadowTexelWorld = 0.0f;
    float m_shadowStrength = 1.0f;
    int m_shadowTaps = 0;
    int m_shadowLight = -1;

    std::array<SceneBuffer, 4> m_sceneBuffers{};
    std::array<ColorBuffer, 4> m_colorBuffers{};

    std::vector<float> m_instanceData;
    std::vector<float> m_particleData;
    std::vector<Batch> m_batches;
    std::vector<std::pair<float, std::uint32_t>> m_transparentOrder;
    std::vector<int> m_particleRanges;
    const Material* m_boundMaterial = nullptr;
    RenderStats m_stats;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

} // namespace tw
