#pragma once

#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace tw
{

// The part of drawing a frame that needs no GPU: for the shadow pass and for each camera, which
// draws it sees (layer mask and view frustum), at which level of detail, in what order, in which
// instanced batches, where the shadow map lies, and which lights the camera's shaders get. A
// backend plans a pass, then turns the plan into API calls; the null backend plans every pass and
// only counts, so culling and batching are testable without screenshots. The lists keep their
// capacity between frames: a frame like the last one allocates nothing. Main thread only.
class RenderPlan
{
public:
    static constexpr int MAX_DIRECTIONAL = 4;
    static constexpr int MAX_POINT = 8;
    // Floats per instance: the model matrix by columns. The first column's w, always 0 in an
    // affine matrix, carries whether the instance receives shadows.
    static constexpr int INSTANCE_FLOATS = 16;
    // Casters pick their level of detail as if this much smaller than their size in shadow texels:
    // the map's filter softens outlines over a texel or more, and vertices are what a software
    // rasteriser spends its one main thread on. A sphere then keeps its shadow's outline within
    // about a texel.
    static constexpr float SHADOW_LOD_SCALE = 0.5f;

    // Neighbouring draws that share a mesh (and, outside the shadow pass, a material), drawn as one
    // instanced draw of `count` instances from `firstInstance`.
    struct Batch
    {
        const Mesh* mesh; // the level of detail drawn, or the sphere drawn exactly
        const Material* material;
        int firstInstance;
        int count;
        bool exactSphere; // drawn as squares on which each pixel finds its point of `mesh`'s sphere
    };

    struct Shadow
    {
        bool active = false;
        int light = -1; // the first shadow-casting directional light of frame.lights, or -1
        int resolution = 0;
        Matrix4x4 lightViewProj;
        Matrix4x4 shadowMatrix; // world to the map's texture coordinates and depth, both 0 to 1
        Vector3 towardsLight;   // the light's direction, normalised
        float texelWorld = 0.0f;
        float strength = 1.0f;
        int taps = 0; // 1 or 4 filtered taps while active
        bool exactSpheres = false;
    };

    // One camera's pass, in pixels of its target (from the bottom-left).
    struct View
    {
        int x = 0, y = 0, width = 0, height = 0;
        Matrix4x4 viewProj;
        float pixelsPerUnit = 0.0f; // pixels a world unit spans at distance 1
        float exposure = 1.0f;
        std::size_t opaqueBatches = 0; // batches before this index are opaque
    };

    // What every lit shader of a camera reads: ambient light (linear, scaled), directional lights
    // with the shadowed one in slot 0, then point lights (position and range, colour).
    struct Lights
    {
        Color ambientSky, ambientGround;
        int dirCount = 0, pointCount = 0;
        float dirDirection[MAX_DIRECTIONAL * 3];
        float dirColor[MAX_DIRECTIONAL * 3];
        float pointPositionRange[MAX_POINT * 4];
        float pointColor[MAX_POINT * 3];
    };

    RenderPlan();

    // The shadow pass: the first shadow-casting directional light, a square map fitted to the
    // casters (depth to casters and receivers) at the preset's resolution times the render scale, casters by
    // mesh and nearest the light first, each at the detail its size in texels needs, or spheres exactly when
    // `exactSpheres`. False (and no batches) when the frame casts no shadow.
    bool PlanShadow(const RenderFrame& frame, bool exactSpheres);
    const Shadow& GetShadow() const { return m_shadow; }

    // One camera drawing into a target of that size: the draws its mask and frustum keep, opaque
    // ones grouped by shader, material and mesh and near to far within a group, then transparent
    // ones far to near; each at the detail its size on screen needs, plain lit spheres exactly when
    // the preset asks. False (and no batches) when the camera's viewport is empty.
    bool PlanCamera(const RenderFrame& frame, const CameraData& camera, int targetWidth, int targetHeight);
    const View& GetView() const { return m_view; }
    // The lights of the frame for the camera just planned (after PlanShadow for this frame).
    const Lights& PackLights(const RenderFrame& frame);

    // The batches and instance data of the pass planned last.
    const std::vector<Batch>& Batches() const { return m_batches; }
    const std::vector<float>& Instances() const { return m_instances; }

    // Whether a target's picture gets FXAA: its last camera asks for it, or the preset smooths every
    // camera's edges. (Not multisampling: on a software rasteriser its four samples a pixel cost
    // the scene pass about half again and the buffers four times the memory, where FXAA at the
    // render scale costs a fraction of a pass.)
    static bool FxaaFor(const QualityPreset& quality, const CameraData& composited);
    static float ExposureOf(const CameraData& camera);
    // What the shaders' DisplayEncode does, for the clear colour.
    static Color DisplayEncode(const Color& linear, float exposure);
    // The radius in the world of a draw that is a sphere: a sphere mesh with its levels of detail,
    // scaled the same along perpendicular axes; 0 for any other draw.
    static float SphereRadiusOf(const DrawCommand& draw);

private:
    // One draw in the order a pass draws them: by key (the group it batches in), then depth.
    struct DrawRef
    {
        std::uint64_t key;
        float depth;
        std::uint32_t draw;
        const Mesh* mesh;
        bool exactSphere;
        static bool NearFirst(const DrawRef& a, const DrawRef& b);
    };

    void AppendBatches(const RenderFrame& frame, bool depthOnly);

    Shadow m_shadow;
    View m_view;
    Lights m_lights{};
    std::vector<DrawRef> m_order;
    std::vector<Batch> m_batches;
    std::vector<float> m_instances;
};

} // namespace tw
