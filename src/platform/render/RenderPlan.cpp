/*
 * Turns a RenderFrame into instance data and batches that a backend can draw. PlanShadow fits a
 * shadow map around the casters, PlanCamera culls and sorts the draws for one camera, and both end
 * in AppendBatches, which packs the sorted references into instanced draws. They share the order,
 * batch and instance vectors, so the result of one plan must be used before the next is made.
 * PackLights reads the light that PlanShadow chose, so PlanShadow has to run first on the same
 * frame.
 */
#include "platform/render/RenderPlan.h"

#include "platform/render/ColorSpace.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw
{
namespace
{

// The six planes of a view-projection matrix, normal pointing inside: (nx, ny, nz, d).
struct Frustum
{
    Vector4 planes[6];

    // A point is inside when -w <= x, y, z <= w in clip space. Each pair of planes is therefore
    // the matrix's last row plus and minus row i: for i = 0, w + x >= 0 and w - x >= 0. The planes
    // are not normalized, which is fine for Intersects because both sides of its comparison scale
    // alike.
    explicit Frustum(const Matrix4x4& m)
    {
        for (int i = 0; i < 3; ++i)
        {
            for (int s = 0; s < 2; ++s)
            {
                const float sign = s == 0 ? 1.0f : -1.0f;
                planes[i * 2 + s] = {m.At(3, 0) + sign * m.At(i, 0), m.At(3, 1) + sign * m.At(i, 1),
                                     m.At(3, 2) + sign * m.At(i, 2), m.At(3, 3) + sign * m.At(i, 3)};
            }
        }
    }
    // Compares the signed distance of the box's centre with the reach of its extents along the
    // plane's normal. For the plane (1, 0, 0, 5) and an x extent of 1, a centre at x = -6.5 gives
    // -1.5 < -1 and is rejected, while -5.5 gives -0.5 and is kept. A box outside the frustum near
    // an edge can still pass; that costs a draw but loses nothing visible.
    bool Intersects(const Bounds& b) const
    {
        for (const Vector4& p : planes)
        {
            const float r =
                std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w < -r)
            {
                return false;
            }
        }
        return true;
    }
};

// Radius in pixels of a bounding box `depth` in front of a camera, with `pixelsPerUnit` pixels
// per world unit at depth 1.
float ProjectedRadius(const Bounds& bounds, float depth, float pixelsPerUnit, float nearPlane)
{
    const float radius = std::max(bounds.extents.x, std::max(bounds.extents.y, bounds.extents.z));
    // The near plane bounds the divisor, so a box whose centre lies at or behind the eye gives a
    // large radius and not a negative or infinite one.
    return radius * pixelsPerUnit / std::max(depth, nearPlane);
}

// Whether a draw is a plain lit sphere that the camera may draw exactly: a sphere, opaque (the
// caller checks), lit and untextured, and far enough in front of the eye (`depth` along the view)
// that the square drawn for it stays clear of the near plane.
bool DrawsAsExactSphere(const DrawCommand& draw, float depth, float nearPlane)
{
    if (draw.material->MainTexture() || !draw.material->GetShader().IsLit())
    {
        return false;
    }
    const float radius = RenderPlan::SphereRadiusOf(draw);
    // With radius 0.5 and a near plane of 0.3, the centre must be more than 1.55 ahead. A radius
    // of 0 means that SphereRadiusOf found no true sphere.
    return radius > 0.0f && depth - 2.5f * radius > nearPlane;
}

} // namespace

// Orders by key, then by depth, then by index in the frame. The index settles ties because
// std::sort is not stable, and equal draws could otherwise swap places between frames.
bool RenderPlan::DrawRef::NearFirst(const DrawRef& a, const DrawRef& b)
{
    if (a.key != b.key)
    {
        return a.key < b.key;
    }
    return a.depth != b.depth ? a.depth < b.depth : a.draw < b.draw;
}

RenderPlan::RenderPlan()
{
    // The plans clear these vectors without freeing them, so after a few frames they seldom
    // allocate.
    m_order.reserve(512);
    m_batches.reserve(256);
    m_instances.reserve(512 * INSTANCE_FLOATS);
}

bool RenderPlan::FxaaFor(const QualityPreset& quality, const CameraData& composited)
{
    // Either side can switch FXAA on; neither can switch it off for the other.
    return composited.fxaa || quality.fxaa;
}

float RenderPlan::ExposureOf(const CameraData& camera)
{
    return camera.postEffects.enabled ? camera.postEffects.exposure : 1.0f;
}

// Applies exposure, rolls off the highlights and converts to sRGB; alpha passes through unchanged.
// Values up to the knee stay linear, and those above it approach 1 without a visible kink, since
// the curve has slope 1 at the knee. An exposed value of 1.0 becomes 0.8 + 0.2 * (1 - exp(-1)),
// about 0.926, before the sRGB step.
Color RenderPlan::DisplayEncode(const Color& linear, float exposure)
{
    constexpr float KNEE = 0.8f;
    auto channel = [exposure](float c)
    {
        c = std::max(c * exposure, 0.0f);
        if (c > KNEE)
        {
            c = KNEE + (1.0f - KNEE) * (1.0f - std::exp(-(c - KNEE) / (1.0f - KNEE)));
        }
        return ColorSpace::ToSrgb(c);
    };
    return {channel(linear.r), channel(linear.g), channel(linear.b), linear.a};
}

// World radius of the sphere a draw shows, or 0 when its mesh is not a sphere or its transform
// would deform it. The matrix's first three columns must be equally long and perpendicular to each
// other: a scale of (1, 1, 2) gives squared lengths 1, 1 and 4 and is refused.
float RenderPlan::SphereRadiusOf(const DrawCommand& draw)
{
    if (!draw.lodSource || draw.lodSource->SphereRadius() <= 0.0f)
    {
        return 0.0f;
    }
    const Matrix4x4& m = draw.localToWorld;
    const Vector3 x(m.At(0, 0), m.At(1, 0), m.At(2, 0));
    const Vector3 y(m.At(0, 1), m.At(1, 1), m.At(2, 1));
    const Vector3 z(m.At(0, 2), m.At(1, 2), m.At(2, 2));
    const float scale2 = Vector3::Dot(x, x);
    // Relative to the squared scale, so large and tiny spheres are judged alike: at scale 2 the
    // dot products may be off by 0.004.
    const float tolerance = 1e-3f * scale2;
    if (std::fabs(Vector3::Dot(y, y) - scale2) > tolerance ||
        std::fabs(Vector3::Dot(z, z) - scale2) > tolerance || std::fabs(Vector3::Dot(x, y)) > tolerance ||
        std::fabs(Vector3::Dot(y, z)) > tolerance || std::fabs(Vector3::Dot(z, x)) > tolerance)
    {
        return 0.0f;
    }
    return std::sqrt(scale2) * draw.lodSource->SphereRadius();
}

void RenderPlan::AppendBatches(const RenderFrame& frame, bool depthOnly)
{
    // Neighbours in the order that share a mesh (and, unless only depth is drawn, a material) go
    // into one instanced draw; instances draw in order, so the order within a batch holds too.
    m_instances.clear();
    m_batches.clear();
    for (const DrawRef& ref : m_order)
    {
        const DrawCommand& draw = frame.draws[ref.draw];
        const int index = static_cast<int>(m_instances.size() / INSTANCE_FLOATS);
        const std::size_t at = m_instances.size();
        m_instances.resize(at + INSTANCE_FLOATS);
        // Taken only after the resize, which may move the storage.
        float* o = &m_instances[at];
        std::memcpy(o, draw.localToWorld.m, 16 * sizeof(float));
        // The flag overwrites element 3 of the copied matrix, so whoever reads the instance must
        // not treat that element as part of the transform.
        o[3] = draw.receiveShadows ? 1.0f : 0.0f;
        // Only the last batch is looked at, so meshes in the order A A B A make three batches with
        // counts 2, 1 and 1. In a depth-only pass a batch may span several materials and carries
        // just the first one.
        if (!m_batches.empty() && m_batches.back().mesh == ref.mesh &&
            m_batches.back().exactSphere == ref.exactSphere &&
            (depthOnly || m_batches.back().material == draw.material) &&
            m_batches.back().firstInstance + m_batches.back().count == index)
        {
            ++m_batches.back().count;
        }
        else
        {
            m_batches.push_back({ref.mesh, draw.material, index, 1, ref.exactSphere});
        }
    }
}

bool RenderPlan::PlanShadow(const RenderFrame& frame, bool exactSpheres)
{
    // Resetting everything first means that no early return below leaves an earlier frame's shadow
    // or batches behind.
    m_shadow = Shadow{};
    m_order.clear();
    m_batches.clear();
    m_instances.clear();
    if (!frame.quality.shadows)
    {
        return false;
    }
    for (std::size_t i = 0; i < frame.lights.size(); ++i)
    {
        if (frame.lights[i].type == LightType::Directional && frame.lights[i].castShadows)
        {
            // The first shadow-casting directional light wins; there is one map, so later ones are
            // lit without it.
            m_shadow.light = static_cast<int>(i);
            break;
        }
    }
    if (m_shadow.light < 0)
    {
        return false;
    }
    const LightData& light = frame.lights[static_cast<std::size_t>(m_shadow.light)];
    const Quaternion rotation = Quaternion::LookRotation(light.direction.Normalized(), Vector3::Up());
    // Only a rotation: a directional light has no position that matters, and the orthographic box
    // below places the map.
    const Matrix4x4 lightView = Matrix4x4::Rotate(Quaternion::Inverse(rotation));

    // Fit the map's sides to the casters and its depth to casters and receivers.
    bool any = false;
    Vector3 lo, hi;
    float zMin = 0.0f, zMax = 0.0f;
    bool anyDepth = false;
    for (std::size_t d = 0; d < frame.opaqueCount; ++d)
    {
        const DrawCommand& draw = frame.draws[d];
        const Vector3 bmin = draw.worldBounds.Min(), bmax = draw.worldBounds.Max();
        for (int corner = 0; corner < 8; ++corner)
        {
            // Each bit of `corner` picks the minimum or maximum on one axis; corner 5 (binary 101)
            // is max x, min y, max z.
            const Vector3 p((corner & 1) ? bmax.x : bmin.x, (corner & 2) ? bmax.y : bmin.y,
                            (corner & 4) ? bmax.z : bmin.z);
            const Vector3 l = lightView.MultiplyPoint3x4(p);
            // Draws that only receive shadows skip this part and widen just the depth range, so a
            // big floor does not spread the texels thin.
            if (draw.castShadows)
            {
                lo = any ? Vector3::Min(lo, l) : l;
                hi = any ? Vector3::Max(hi, l) : l;
                any = true;
            }
            zMin = anyDepth ? std::min(zMin, l.z) : l.z;
            zMax = anyDepth ? std::max(zMax, l.z) : l.z;
            anyDepth = true;
        }
    }
    if (!any)
    {
        return false; // the light keeps slot 0 of the directional lights all the same
    }
    // A screen drawn smaller needs fewer shadow texels for the same sharpness on it.
    const float scale = std::isfinite(frame.renderScale) ? std::clamp(frame.renderScale, 0.0f, 1.0f) : 1.0f;
    // Rounded up to a multiple of 128, so small changes of the render scale mostly keep the same
    // resolution. 1024 at scale 0.7 is 716.8, or 5.6 steps, which gives 768. A scale of 0 ends at
    // the minimum of 64.
    const int resolution = std::max(
        static_cast<int>(std::ceil(static_cast<float>(frame.quality.shadowResolution) * scale / 128.0f)) *
            128,
        64);
    // Square, whole-texel-aligned extents so moving casters do not make the edges crawl.
    float size = std::max(hi.x - lo.x, hi.y - lo.y) + 0.5f;
    // Whole units keep the texel size constant while the casters' extent changes a little: 6.2
    // units plus the 0.5 margin become 7.
    size = std::ceil(size);
    const float texel = size / static_cast<float>(resolution);
    // Snapping the centre to the texel grid makes the map move in whole texels; with texels of
    // 0.01, a centre of 1.237 becomes 1.23.
    const float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel;
    const float cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
    // One extra unit at each end keeps the depth range from being empty, even when everything lies
    // in one plane.
    const Matrix4x4 proj = Matrix4x4::Ortho(cx - size * 0.5f, cx + size * 0.5f, cy - size * 0.5f,
                                            cy + size * 0.5f, zMin - 1.0f, zMax + 1.0f);

    // Casters by mesh, each mesh at the detail its size in shadow texels needs, or spheres exactly
    // when asked; nearest the light first so hidden texels fail the depth test early.
    for (std::size_t d = 0; d < frame.opaqueCount; ++d)
    {
        const DrawCommand& draw = frame.draws[d];
        if (!draw.castShadows)
        {
            continue;
        }
        const bool exact = exactSpheres && SphereRadiusOf(draw) > 0.0f;
        // Depth 1 and 1 / texel as the scale turn the radius into texels, as an orthographic map
        // has no perspective: radius 0.5 with texels of 0.01 is 50, before SHADOW_LOD_SCALE.
        const Mesh& mesh =
            exact ? *draw.lodSource
                  : draw.LodForScreenRadius(ProjectedRadius(draw.worldBounds, 1.0f, 1.0f / texel, 0.0f) *
                                            SHADOW_LOD_SCALE);
        const float depth = lightView.MultiplyPoint3x4(draw.worldBounds.center).z;
        // The mesh id is the key, so the near-first order holds within each mesh, not across the
        // whole pass.
        m_order.push_back({mesh.Id(), depth, static_cast<std::uint32_t>(d), &mesh, exact});
    }
    std::sort(m_order.begin(), m_order.end(), DrawRef::NearFirst);
    AppendBatches(frame, true);

    m_shadow.active = true;
    m_shadow.resolution = resolution;
    m_shadow.lightViewProj = proj * lightView;
    // From clip space on to the map's texture coordinates and depth, both from 0 to 1.
    m_shadow.shadowMatrix = Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f}) *
                            m_shadow.lightViewProj;
    m_shadow.towardsLight = light.direction.Normalized();
    m_shadow.texelWorld = texel;
    m_shadow.strength = Mathf::Clamp01(light.shadowStrength);
    // Just two filters are passed on: each count above 1 is treated as 4.
    m_shadow.taps = frame.quality.shadowFilterTaps > 1 ? 4 : 1;
    m_shadow.exactSpheres = exactSpheres;
    return true;
}

bool RenderPlan::PlanCamera(const RenderFrame& frame, const CameraData& camera, int targetWidth,
                            int targetHeight)
{
    m_order.clear();
    m_batches.clear();
    m_instances.clear();
    const Rect pixels = camera.PixelRect(targetWidth, targetHeight);
    View& v = m_view;
    v.x = static_cast<int>(std::lround(pixels.x));
    v.y = static_cast<int>(std::lround(pixels.y));
    // The edges are rounded, not the size, so neighbouring cameras meet exactly. Two halves of a
    // 101 pixel target share the edge 50.5, which rounds to 51 for both: widths 51 and 50, with no
    // gap or overlap.
    v.width = static_cast<int>(std::lround(pixels.XMax())) - v.x;
    v.height = static_cast<int>(std::lround(pixels.YMax())) - v.y;
    v.opaqueBatches = 0;
    // Returning here also keeps a zero height out of the aspect ratio below.
    if (v.width <= 0 || v.height <= 0)
    {
        return false;
    }
    v.exposure = ExposureOf(camera);
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    v.viewProj = camera.ProjectionMatrix(static_cast<float>(v.width) / static_cast<float>(v.height)) * view;
    const Frustum frustum(v.viewProj);
    // Half the height over the tangent of half the field of view: 1080 pixels at 60 degrees give
    // about 935 pixels per unit at depth 1.
    v.pixelsPerUnit =
        0.5f * static_cast<float>(v.height) / std::tan(0.5f * camera.fieldOfView * Mathf::DEG_TO_RAD);

    const Vector3 forward = camera.Forward();
    for (std::size_t d = 0; d < frame.draws.size(); ++d)
    {
        const DrawCommand& draw = frame.draws[d];
        if ((draw.layerMask & camera.cullingMask) == 0 || !frustum.Intersects(draw.worldBounds))
        {
            continue;
        }
        // Measured along the view direction to the centre of the bounds, not as the straight
        // distance to the eye.
        const float depth = Vector3::Dot(draw.worldBounds.center - camera.position, forward);
        // Relies on the frame listing its opaque draws first.
        const bool transparent = d >= frame.opaqueCount;
        const bool exact = !transparent && frame.quality.exactSpheres &&
                           DrawsAsExactSphere(draw, depth, camera.nearClipPlane);
        const Mesh& mesh = exact ? *draw.lodSource
                                 : draw.LodForScreenRadius(ProjectedRadius(
                                       draw.worldBounds, depth, v.pixelsPerUnit, camera.nearClipPlane));
        // The upper half of the sort key is kept, while the lower half becomes the id of the mesh
        // chosen for this camera, whose level may differ from the frame's; the id must fit in 32
        // bits. Transparent draws share the largest key and so come last, and their negated depth
        // sorts them far to near: depths 3 and 8 become -3 and -8, so 8 is drawn first.
        const std::uint64_t group = transparent ? ~0ull : ((draw.sortKey >> 32) << 32) | mesh.Id();
        m_order.push_back({group, transparent ? -depth : depth, static_cast<std::uint32_t>(d), &mesh, exact});
    }
    std::sort(m_order.begin(), m_order.end(), DrawRef::NearFirst);
    const auto firstTransparent = static_cast<std::size_t>(
        std::find_if(m_order.begin(), m_order.end(), [](const DrawRef& r) { return r.key == ~0ull; }) -
        m_order.begin());
    // Adds one instance per reference, so instance i belongs to m_order[i]; the search below
    // depends on that.
    AppendBatches(frame, false);
    v.opaqueBatches = m_batches.size();
    for (std::size_t b = 0; b < m_batches.size(); ++b)
    {
        // Finds where the transparent batches begin. With five opaque draws and batches starting
        // at 0, 3 and 5, opaqueBatches is 2; with no transparent draw it stays at the full count.
        if (static_cast<std::size_t>(m_batches[b].firstInstance) >= firstTransparent)
        {
            v.opaqueBatches = b;
            break;
        }
    }
    // True even when culling left nothing to draw, because the view itself is valid.
    return true;
}

const RenderPlan::Lights& RenderPlan::PackLights(const RenderFrame& frame)
{
    Lights& lights = m_lights;
    const float ambient = frame.environment.ambientIntensity;
    // Converted to linear before scaling, since intensity multiplies light and not sRGB values.
    lights.ambientSky = ColorSpace::ToLinear(frame.environment.ambientSky) * ambient;
    lights.ambientGround = ColorSpace::ToLinear(frame.environment.ambientGround) * ambient;
    // Slots without a light must read as zero, not as what the last frame put there.
    std::fill(std::begin(lights.dirDirection), std::end(lights.dirDirection), 0.0f);
    std::fill(std::begin(lights.dirColor), std::end(lights.dirColor), 0.0f);
    std::fill(std::begin(lights.pointPositionRange), std::end(lights.pointPositionRange), 0.0f);
    std::fill(std::begin(lights.pointColor), std::end(lights.pointColor), 0.0f);
    lights.dirCount = 0;
    lights.pointCount = 0;
    auto addDirectional = [&lights](const LightData& l)
    {
        // Lights beyond the limit are dropped without a message, so their order in the frame
        // decides which ones count.
        if (lights.dirCount == MAX_DIRECTIONAL)
        {
            return;
        }
        const Vector3 dir = l.direction.Normalized();
        const Color c = l.Radiance();
        float* d = lights.dirDirection + lights.dirCount * 3;
        float* k = lights.dirColor + lights.dirCount * 3;
        d[0] = dir.x, d[1] = dir.y, d[2] = dir.z;
        k[0] = c.r, k[1] = c.g, k[2] = c.b;
        ++lights.dirCount;
    };
    // Slot 0 is the one the shadow map darkens.
    const int shadowLight = m_shadow.light;
    if (shadowLight >= 0)
    {
        // The index was found by PlanShadow and is valid only for the same frame's lights. It is
        // set even when there were no casters and the map is inactive.
        addDirectional(frame.lights[static_cast<std::size_t>(shadowLight)]);
    }
    for (std::size_t i = 0; i < frame.lights.size(); ++i)
    {
        const LightData& l = frame.lights[i];
        // The shadow light is skipped here because it already fills slot 0 and would otherwise
        // shine twice.
        if (l.type == LightType::Directional && static_cast<int>(i) != shadowLight)
        {
            addDirectional(l);
        }
        else if (l.type == LightType::Point && lights.pointCount < MAX_POINT)
        {
            const Color c = l.Radiance();
            float* pp = lights.pointPositionRange + lights.pointCount * 4;
            float* k = lights.pointColor + lights.pointCount * 3;
            // The range shares the vector with the position and is kept above zero, so a light
            // with range 0 still has a usable divisor.
            pp[0] = l.position.x, pp[1] = l.position.y, pp[2] = l.position.z,
            pp[3] = std::max(l.range, 1e-3f);
            k[0] = c.r, k[1] = c.g, k[2] = c.b;
            ++lights.pointCount;
        }
    }
    return lights;
}

} // namespace tw
