/*
 * Draws outlines by rendering opaque batches a second time with enlarged, smoothed copies of their
 * meshes. Render looks for the first outlined batch, builds the program if needed, sets the GL
 * state once and then draws each outlined batch with the hull HullFor returns. HullFor caches what
 * SmoothedHull builds, keyed by the source mesh's id and version, so the costly smoothing is
 * repeated only when a mesh changes or its hull was dropped. The cache's clock, m_frame, counts
 * passes that reach drawing, not frames.
 */
#include "platform/render/GLOutlinePass.h"

#include "platform/render/GLResources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <numeric>
#include <tuple>

namespace tw
{
namespace
{

// Hulls of meshes not outlined for this many outlined camera passes are let go (the meshes of a
// level that was left).
constexpr std::uint32_t FORGET_AFTER_PASSES = 600;
constexpr float WIDTH_AT_720 = 3.0f;
constexpr float MIN_WIDTH = 1.5f;

const char* const OUTLINE_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_model0; // the model matrix by columns (this one's w is a flag)
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_viewProj;
uniform vec2 u_viewSize; // pixels
uniform float u_width;   // pixels
void main()
{
    vec3 c0 = a_model0.xyz, c1 = a_model1.xyz, c2 = a_model2.xyz;
    mat4 model = mat4(vec4(c0, 0.0), a_model1, a_model2, a_model3);
    vec4 clip = u_viewProj * (model * vec4(a_position, 1.0));
    // The normal matrix up to scale (cofactors), turned round when the model mirrors.
    vec3 k0 = cross(c1, c2);
    vec3 n = mat3(k0, cross(c2, c0), cross(c0, c1)) * a_normal * (dot(c0, k0) < 0.0 ? -1.0 : 1.0);
    // Which way the normal points on screen: the change of the projected position along it.
    vec4 clipN = u_viewProj * vec4(n, 0.0);
    vec2 towards = (clipN.xy * clip.w - clip.xy * clipN.w) * u_viewSize;
    float length2 = dot(towards, towards);
    if (length2 > 0.0 && clip.w > 0.0)
    {
        clip.xy += towards * inversesqrt(length2) * (2.0 * u_width / u_viewSize) * clip.w;
    }
    gl_Position = clip;
}
)";

// The scene buffer holds display-encoded colours, so the outline's sRGB colour goes in as it is.
const char* const OUTLINE_FRAGMENT = R"(
precision highp float;
uniform vec4 u_color;
layout(location = 0) out vec4 o_color;
void main()
{
    o_color = vec4(u_color.rgb, 1.0);
}
)";

using PositionKey = std::tuple<long, long, long>;

// Rounds to a grid of 1/10000 unit so positions can be compared exactly: 0.5 and 0.50004 both give
// 5000 and count as one point.
PositionKey KeyOf(const Vector3& p)
{
    constexpr float STEPS_PER_UNIT = 1e4f;
    return {std::lround(p.x * STEPS_PER_UNIT), std::lround(p.y * STEPS_PER_UNIT),
            std::lround(p.z * STEPS_PER_UNIT)};
}

} // namespace

float GLOutlinePass::WidthPixels(int viewHeight)
{
    // A view 1080 pixels tall gets 4.5 pixels; one 240 tall would get 1.0 and is raised to 1.5.
    return std::max(MIN_WIDTH, WIDTH_AT_720 * static_cast<float>(viewHeight) / 720.0f);
}

std::shared_ptr<Mesh> GLOutlinePass::SmoothedHull(const Mesh& source)
{
    auto hull = std::make_shared<Mesh>();
    hull->SetName(source.Name() + " (outline)");
    hull->SetVertices(source.Vertices());
    hull->SetIndices(source.Indices());
    // Normals are looked up by vertex index below, so the source's own serve only when there is
    // one per vertex.
    if (source.Normals().size() == source.Vertices().size())
    {
        hull->SetNormals(source.Normals());
    }
    else
    {
        hull->RecalculateNormals();
    }
    const std::vector<Vector3>& vertices = hull->Vertices();
    const std::vector<Vector3>& normals = hull->Normals();
    std::vector<std::uint32_t> order(vertices.size());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<PositionKey> keys(vertices.size());
    std::transform(vertices.begin(), vertices.end(), keys.begin(), KeyOf);
    // Sorting indices instead of vertices brings equal positions together while the hull keeps its
    // vertex order, which its index list depends on.
    std::sort(order.begin(), order.end(),
              [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });

    // Results go into a copy, so the hull's own normals stay unchanged while they are being read.
    std::vector<Vector3> smoothed = normals;
    std::vector<Vector3> directions;
    for (std::size_t start = 0; start < order.size();)
    {
        std::size_t end = start + 1;
        while (end < order.size() && keys[order[end]] == keys[order[start]])
        {
            ++end;
        }
        // Each direction once, so a corner where one face has more vertices than another still
        // points out evenly between them.
        directions.clear();
        for (std::size_t i = start; i < end; ++i)
        {
            const Vector3 n = normals[order[i]].Normalized();
            // Unit vectors with a dot product above 0.999 lie within about 2.6 degrees and count
            // as one. At a cube corner the three face normals add up to (1, 1, 1), even if one
            // face brings two vertices there.
            const bool seen = std::any_of(directions.begin(), directions.end(),
                                          [&n](const Vector3& d) { return Vector3::Dot(d, n) > 0.999f; });
            if (!seen)
            {
                directions.push_back(n);
            }
        }
        Vector3 sum = Vector3::Zero();
        for (const Vector3& d : directions)
        {
            sum = sum + d;
        }
        // Opposite directions, as on a two-sided sheet, add up to nearly zero and have no usable
        // average.
        if (sum.Magnitude() > 1e-3f)
        {
            for (std::size_t i = start; i < end; ++i)
            {
                smoothed[order[i]] = sum.Normalized();
            }
        }
        start = end;
    }
    hull->SetNormals(std::move(smoothed));
    return hull;
}

bool GLOutlinePass::EnsureProgram()
{
    return m_program.Ensure({OUTLINE_VERTEX}, {OUTLINE_FRAGMENT}, "Outline",
                            [this](unsigned)
                            {
                                m_viewProj = m_program.Uniform("u_viewProj");
                                m_viewSize = m_program.Uniform("u_viewSize");
                                m_width = m_program.Uniform("u_width");
                                m_color = m_program.Uniform("u_color");
                            });
}

const Mesh& GLOutlinePass::HullFor(const Mesh& source)
{
    for (Hull& hull : m_hulls)
    {
        if (hull.sourceId == source.Id())
        {
            if (hull.sourceVersion != source.Version())
            {
                hull.mesh = SmoothedHull(source);
                hull.sourceVersion = source.Version();
            }
            hull.lastFrame = m_frame;
            return *hull.mesh;
        }
    }
    // Stale hulls are swept only when a new one is added. At pass 1000 a hull last used at 399
    // goes and one used at 400 stays. The unsigned difference remains right when the counter
    // wraps.
    std::erase_if(m_hulls,
                  [this](const Hull& hull) { return m_frame - hull.lastFrame > FORGET_AFTER_PASSES; });
    m_hulls.push_back({source.Id(), source.Version(), m_frame, SmoothedHull(source)});
    return *m_hulls.back().mesh;
}

bool GLOutlinePass::Render(const RenderPlan& plan, GLResources& resources, RenderStats& stats)
{
    const std::vector<RenderPlan::Batch>& batches = plan.Batches();
    const RenderPlan::View& view = plan.GetView();
    // Batches past the opaque count get no outline, whatever their material says.
    const std::size_t opaque = std::min(view.opaqueBatches, batches.size());
    std::size_t first = 0;
    while (first < opaque && !batches[first].material->HasOutline())
    {
        ++first;
    }
    if (first == opaque || !EnsureProgram())
    {
        return false;
    }
    ++m_frame;
    glUseProgram(m_program.Id());
    glUniformMatrix4fv(m_viewProj, 1, GL_FALSE, view.viewProj.m);
    glUniform2f(m_viewSize, static_cast<float>(view.width), static_cast<float>(view.height));
    glUniform1f(m_width, WidthPixels(view.height));
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // With depth writes off, one mesh's hull cannot hide another hull drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    const Material* bound = nullptr;
    for (std::size_t i = first; i < opaque; ++i)
    {
        const RenderPlan::Batch& batch = batches[i];
        if (!batch.material->HasOutline())
        {
            continue;
        }
        // Neighbouring batches that share a material upload the colour once.
        if (batch.material != bound)
        {
            const Color& c = batch.material->Outline();
            glUniform4f(m_color, c.r, c.g, c.b, c.a);
            bound = batch.material;
        }
        const int indexCount =
            resources.DrawInstances(HullFor(*batch.mesh), batch.firstInstance, batch.count);
        ++stats.drawCalls;
        stats.instances += batch.count;
        stats.triangles += static_cast<long long>(indexCount / 3) * batch.count;
    }
    // Culling of back faces and depth writes are put back for later passes; a depth clear, for
    // one, is subject to the depth mask.
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    return true;
}

} // namespace tw
