#pragma once

#include "platform/render/RenderBackend.h"

#include <array>
#include <memory>
#include <vector>

namespace tw
{

class GLUIRenderer;
class Material;
class Mesh;
class Texture;

// The OpenGL 3.3 core backend (shaders GLSL ES 3.00 compatible). Per frame: one directional shadow
// map (16-bit depth, the casters' faces turned away from the light), then each camera into an 8-bit
// scene buffer that the shaders write display-encoded (exposed, soft-clipped, sRGB), multisampled
// when the quality preset asks and the camera does not use FXAA; opaque meshes instanced by mesh
// and material and near to far, transparent meshes far to near, particles as camera-facing
// instanced quads; meshes with levels of detail at the level their on-screen size needs, or, when
// the preset asks, plain lit spheres as eye-facing squares on which each pixel finds its point of
// the sphere (depth written, edges through alpha to coverage when multisampled; into the shadow map
// as light-facing squares that take the depth of the sphere's far side). After the last camera of a
// target, one composite pass: FXAA when that camera asks for it, then its post effects. Last, the
// screen overlay (text and rectangles) over the screen. Built for software rasterisers: every
// full-screen pass counts, shader variants leave out what a draw does not use (light counts are
// fixed per variant), and vertex work is kept small because it runs on one thread. Needs the GL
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
    // One variant of the lit shader (GLShaderSources: lit or not, shadow taps, textured or not,
    // light counts), built the first time a draw needs it.
    struct LitProgram
    {
        unsigned id = 0;
        bool failed = false;
        std::uint32_t cameraSerial = 0; // the camera whose uniforms it holds
        int viewProj, exposure, shadowMatrix, shadowNormalBias, uvScaleOffset, color, emission, specular,
            ambientSky, ambientGround, cameraPos, dirDirection, dirColor, pointPositionRange, pointColor,
            shadowTexel, shadowStrength, sphereRadius, sphereEdge;
    };
    static constexpr int MAX_DIRECTIONAL = 4;
    static constexpr int MAX_POINT = 8;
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
    static constexpr int LIT_VARIANTS = 2 * 3 * 2 * 2 * 2 * (MAX_DIRECTIONAL + 1) * (MAX_POINT + 1);
    struct CameraUniforms
    {
        Matrix4x4 viewProj;
        float exposure = 1.0f;
        Vector3 cameraPos;
        Color ambientSky, ambientGround;
        int dirCount = 0, pointCount = 0;
        float dirDirection[MAX_DIRECTIONAL * 3];
        float dirColor[MAX_DIRECTIONAL * 3];
        float pointPositionRange[MAX_POINT * 4];
        float pointColor[MAX_POINT * 3];
        int shadowTaps = 0;
        float unitsPerPixel = 0.0f; // world units a pixel spans at distance 1
        bool multisampled = false;
    };
    struct ParticleProgram
    {
        unsigned id = 0;
        int viewProj, exposure, cameraRight, cameraUp, mainTex, hasTexture, additive, color;
    };
    // One variant of the composite pass: bit 0 FXAA, bit 1 post effects, bit 2 film grain.
    struct CompositeProgram
    {
        unsigned id = 0;
        bool failed = false;
        int texel, targetSize, colorEffects, smoothVignette, contrast, saturation, tint, tintStrength,
            vignette, grain, grainTiling;
    };
    struct SceneBuffer
    {
        int width = 0, height = 0, samples = 0;
        unsigned msFbo = 0, msColor = 0, msDepth = 0; // multisampled, when samples > 1
        unsigned fbo = 0, color = 0, depth = 0;       // resolved (or the only one)
        bool used = false;
    };
    // One draw in the order a pass draws them: by key (the group it batches in), then depth.
    struct DrawRef
    {
        std::uint64_t key;
        float depth;
        std::uint32_t draw;
        const Mesh* mesh; // the level of detail this pass draws, or the sphere drawn exactly
        bool exactSphere;
        static bool NearFirst(const DrawRef& a, const DrawRef& b)
        {
            if (a.key != b.key)
            {
                return a.key < b.key;
            }
            return a.depth != b.depth ? a.depth < b.depth : a.draw < b.draw;
        }
    };
    struct Batch
    {
        const Mesh* mesh;
        const Material* material;
        int firstInstance;
        int count;
        bool exactSphere; // drawn as squares on which each pixel finds its point of `mesh`'s sphere
    };

    GLRenderBackend() = default;
    bool Initialize();
    void RenderShadowMap(const RenderFrame& frame);
    // Draws one camera into the bound scene buffer; `multisampled` when that buffer is.
    void RenderCamera(const RenderFrame& frame, const CameraData& camera, int targetWidth, int targetHeight,
                      bool multisampled);
    void DrawBatches(const std::vector<Batch>& batches, std::size_t first, std::size_t last, bool depthOnly);
    void DrawParticles(const RenderFrame& frame, const CameraData& camera, const Matrix4x4& viewProj);
    void DrawOverlay(const RenderFrame& frame);
    void Composite(const CameraData& camera, const SceneBuffer& scene, unsigned targetFbo, int targetWidth,
                   int targetHeight, const Rect& region);
    void AppendInstance(const DrawCommand& draw);
    void AppendBatches(const RenderFrame& frame, std::size_t first, bool depthOnly);
    void UploadInstances(unsigned buffer, const std::vector<float>& data, std::size_t& capacity);
    LitProgram& LitVariant(const LitKey& key);
    CompositeProgram& CompositeVariant(int index);
    bool EnsureParticleProgram();
    bool EnsureDepthSphereProgram();
    // Selects the lit variant for the material and gives it this camera's uniforms.
    void UseLit(const Material& material, bool exactSphere);
    void BindMaterial(const Material& material);
    void BindTexture(const Texture* texture, int unit);
    unsigned MeshVao(const Mesh& mesh);
    SceneBuffer& SceneBufferFor(int width, int height, int samples);
    unsigned TargetFbo(const RenderTexture* target);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<GLUIRenderer> m_ui; // the UI canvases (null when its shader failed)
    std::array<LitProgram, LIT_VARIANTS> m_lit{};
    LitProgram* m_currentLit = nullptr;
    CameraUniforms m_cameraUniforms;
    std::uint32_t m_cameraSerial = 0;
    bool m_particleFailed = false;
    unsigned m_overlayProgram = 0;
    int m_overlayScreenSize = -1;
    bool m_overlayFailed = false;
    unsigned m_overlayVao = 0, m_overlayBuffer = 0, m_atlasTexture = 0;
    std::size_t m_overlayCapacity = 0;
    std::uint32_t m_atlasVersion = 0;
    const FontAtlas* m_atlasFont = nullptr;
    std::vector<float> m_overlayData;
    unsigned m_depthProgram = 0;
    int m_depthViewProj = -1;
    struct DepthSphereProgram
    {
        unsigned id = 0;
        bool failed = false;
        int viewProj = -1, lightDir = -1, sphereRadius = -1;
    } m_depthSphere; // shadow casters that are spheres, when the preset draws spheres exactly
    ParticleProgram m_particle;
    std::array<CompositeProgram, 8> m_composite{};

    unsigned m_emptyVao = 0;
    unsigned m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;
    unsigned m_particleBuffer = 0;
    std::size_t m_particleCapacity = 0;
    unsigned m_whiteTexture = 0;
    std::shared_ptr<Mesh> m_quad;
    std::shared_ptr<Mesh> m_sphereSquare; // corners at (+-1, +-1), for spheres drawn exactly

    unsigned m_shadowFbo = 0, m_shadowMap = 0;
    int m_shadowResolution = 0;
    bool m_shadowActive = false;
    Matrix4x4 m_shadowMatrix;
    float m_shadowTexelWorld = 0.0f;
    float m_shadowStrength = 1.0f;
    int m_shadowTaps = 0;
    int m_shadowLight = -1;

    std::array<SceneBuffer, 4> m_sceneBuffers{};

    std::vector<float> m_instanceData;
    std::vector<float> m_particleData;
    std::vector<Batch> m_batches;
    std::vector<DrawRef> m_drawOrder;
    std::vector<int> m_particleRanges;
    const Material* m_boundMaterial = nullptr;
    RenderStats m_stats;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

} // namespace tw
