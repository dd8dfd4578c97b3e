/*
 * Draws one camera's batches by switching between cached lit programs and sending GL state only
 * when it changes. Render stores the camera's values in m_camera and raises m_cameraSerial; then,
 * for each batch, UseLit picks a program through LitVariant and BindMaterial fills in the
 * material. m_current, m_boundMaterial and each program's cameraSerial record what GL already
 * holds, so whatever changes the program or its uniforms elsewhere must reset them.
 */
#include "platform/render/GLScenePass.h"

#include "platform/core/Log.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/GLResources.h"
#include "platform/render/GLShaderSources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <string>

namespace tw
{
namespace
{

constexpr int SHADOW_UNIT = 1;

void SetColor3(GLint location, const Color& c)
{
    glUniform3f(location, c.r, c.g, c.b);
}

} // namespace

// Rounds the requested taps to a count the shader has: 2, 3 or 8 become 4, and zero or less means
// no shadow lookup.
int GLScenePass::LitKey::Taps() const
{
    return !lit || shadowTaps <= 0 ? 0 : shadowTaps == 1 ? 1 : 4;
}

// Packs the key into a slot of m_lit as mixed-radix digits. One point light, one tap and a texture
// give 1, then 1 * 3 + 1 = 4, 4 * 2 + 1 = 9, 18, 36 and finally 36 * 2 + 1 = 73. A new option
// needs a digit here, a factor in LIT_VARIANTS and a define in LitVariant, or two different
// programs would share a slot.
int GLScenePass::LitKey::Index() const
{
    // Lit variants take the odd indices, the two unlit ones 0 and 2.
    if (!lit)
    {
        return textured ? 2 : 0;
    }
    // Taps of 0, 1 and 4 become the digits 0, 1 and 2.
    const int taps = Taps() == 4 ? 2 : Taps();
    const int lights =
        std::clamp(directional, 0, MAX_DIRECTIONAL) * (MAX_POINT + 1) + std::clamp(point, 0, MAX_POINT);
    return ((((lights * 3 + taps) * 2 + (textured ? 1 : 0)) * 2 + (specular ? 1 : 0)) * 2 +
            (exactSphere ? 1 : 0)) *
               2 +
           1;
}

// Builds the fallback first, so a failure shows at start-up; the other variants wait for a draw.
bool GLScenePass::Initialize()
{
    return LitVariant(LitKey{}).program.Ready();
}

GLScenePass::LitProgram& GLScenePass::LitVariant(const LitKey& key)
{
    LitProgram& p = m_lit[static_cast<std::size_t>(key.Index())];
    LitProgram& plain = m_lit[static_cast<std::size_t>(LitKey{}.Index())];
    // The plain variant is returned even when it failed, since it has nothing to fall back on;
    // this also ends the recursion below.
    if (p.program.Ready() || (p.program.Failed() && &p == &plain))
    {
        return p;
    }
    if (p.program.Failed())
    {
        return plain; // a variant that failed to build stands in with the plain lit one
    }
    // Uses the same tap rounding and light clamping as Index, so keys that share a slot also
    // produce the same source.
    const std::string defines =
        key.lit ? Concat("#define LIT\n#define SHADOW_TAPS ", key.Taps(), "\n#define DIRECTIONAL_LIGHTS ",
                         std::clamp(key.directional, 0, MAX_DIRECTIONAL), "\n#define POINT_LIGHTS ",
                         std::clamp(key.point, 0, MAX_POINT), "\n", key.textured ? "#define TEXTURED\n" : "",
                         key.specular ? "#define SPECULAR\n" : "",
                         key.exactSphere ? "#define EXACT_SPHERE\n" : "")
                : Concat("#define SHADOW_TAPS 0\n", key.textured ? "#define TEXTURED\n" : "");
    const bool built =
        p.program.Ensure({defines.c_str(), GLShaderSources::LIT_VERTEX},
                         {defines.c_str(), GLShaderSources::DISPLAY_ENCODE, GLShaderSources::LIT_FRAGMENT},
                         Concat("Lit (", defines, ")"),
                         [&p](unsigned)
                         {
                             auto u = [&p](const char* uniform)
                             {
                                 return p.program.Uniform(uniform);
                             };
                             // Locations are looked up once per program. GL gives -1 for a uniform
                             // the variant leaves out and ignores values set there, so callers
                             // need not check which variant they have.
                             p.viewProj = u("u_viewProj");
                             p.exposure = u("u_exposure");
                             p.shadowMatrix = u("u_shadowMatrix");
                             p.shadowNormalBias = u("u_shadowNormalBias");
                             p.uvScaleOffset = u("u_uvScaleOffset");
                             p.color = u("u_color");
                             p.emission = u("u_emission");
                             p.rim = u("u_rim");
                             p.specular = u("u_specular");
                             p.ambientSky = u("u_ambientSky");
                             p.ambientGround = u("u_ambientGround");
                             p.cameraPos = u("u_cameraPos");
                             p.dirDirection = u("u_dirDirection");
                             p.dirColor = u("u_dirColor");
                             p.pointPositionRange = u("u_pointPositionRange");
                             p.pointColor = u("u_pointColor");
                             p.shadowTexel = u("u_shadowTexel");
                             p.shadowExtent = u("u_shadowExtent");
                             p.shadowStrength = u("u_shadowStrength");
                             p.sphereRadius = u("u_sphereRadius");
                             p.sphereEdge = u("u_sphereEdge");
                             // Sampler units stay with the program, so setting them once is
                             // enough. They must match the units BindMaterial and Render bind to.
                             glUniform1i(u("u_mainTex"), 0);
                             glUniform1i(u("u_shadowMap"), SHADOW_UNIT);
                         });
    m_current = nullptr; // building used the new program
    if (!built)
    {
        return &p == &plain ? p : LitVariant(LitKey{});
    }
    return p;
}

void GLScenePass::UseLit(const Material& material, bool exactSphere)
{
    const Shader& shader = material.GetShader();
    const CameraUniforms& c = m_camera;
    // This comes before the m_current test because building a variant clears m_current.
    LitProgram& p = LitVariant({shader.IsLit(), c.shadowTaps, material.MainTexture() != nullptr,
                                shader.HasSpecular(), c.lights->dirCount, c.lights->pointCount, exactSphere});
    if (m_current != &p)
    {
        glUseProgram(p.program.Id());
        m_current = &p;
        m_boundMaterial = nullptr; // material uniforms belong to the program
    }
    // A new program holds serial 0 and Render counts from 1, so its first use uploads everything
    // below.
    if (p.cameraSerial == m_cameraSerial)
    {
        return;
    }
    p.cameraSerial = m_cameraSerial;
    const RenderPlan::Lights& l = *c.lights;
    const RenderPlan::Shadow& s = *c.shadow;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, c.viewProj.m);
    glUniform1f(p.exposure, c.exposure);
    glUniform3f(p.cameraPos, c.cameraPos.x, c.cameraPos.y, c.cameraPos.z);
    SetColor3(p.ambientSky, l.ambientSky);
    SetColor3(p.ambientGround, l.ambientGround);
    glUniform3fv(p.dirDirection, MAX_DIRECTIONAL, l.dirDirection);
    glUniform3fv(p.dirColor, MAX_DIRECTIONAL, l.dirColor);
    glUniform4fv(p.pointPositionRange, MAX_POINT, l.pointPositionRange);
    glUniform3fv(p.pointColor, MAX_POINT, l.pointColor);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, c.shadowMatrix.m);
    // One and a half shadow texels in world units: a texel of 0.02 shifts the lookup 0.03 along
    // the normal.
    glUniform1f(p.shadowNormalBias, s.texelWorld * 1.5f);
    glUniform1f(p.shadowTexel, c.shadowMapSize > 0 ? 1.0f / static_cast<float>(c.shadowMapSize) : 0.0f);
    glUniform1f(p.shadowExtent, c.shadowMapSize > 0 ? static_cast<float>(c.shadowResolution) /
                                                          static_cast<float>(c.shadowMapSize)
                                                    : 1.0f);
    glUniform1f(p.shadowStrength, s.strength);
    // A pixel is the sphere's when its centre is; FXAA smooths the outline.
    glUniform2f(p.sphereEdge, c.unitsPerPixel, 0.5f);
}

// Call after UseLit, which sets m_current and forgets the bound material when the program changes.
// Materials are compared by address, so an edit made between two batches of the same material in
// one Render would not be seen.
void GLScenePass::BindMaterial(const Material& material, GLResources& resources)
{
    if (m_boundMaterial == &material)
    {
        return;
    }
    m_boundMaterial = &material;
    const Shader& shader = material.GetShader();
    const LitProgram& p = *m_current;
    const Color c = ColorSpace::ToLinear(material.GetColor());
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    SetColor3(p.emission, ColorSpace::ToLinear(material.Emission()));
    const Color rim = ColorSpace::ToLinear(material.Rim());
    // The rim's alpha is a strength, not a colour, so it skips the linear conversion.
    glUniform4f(p.rim, rim.r, rim.g, rim.b, material.Rim().a);
    // Smoothness 0, 0.5 and 1 give exponents 4, 64 and 1024. The (exponent + 8) / 25 factor
    // brightens tighter highlights to keep their energy level, and smoothness 0 scales them to
    // nothing.
    const float exponent = std::exp2(2.0f + material.Smoothness() * 8.0f);
    glUniform2f(p.specular, exponent, material.Smoothness() * (exponent + 8.0f) / 25.0f * 0.04f);
    const Vector2 s = material.TextureScale(), o = material.TextureOffset();
    glUniform4f(p.uvScaleOffset, s.x, s.y, o.x, o.y);
    if (material.MainTexture())
    {
        resources.BindTexture(material.MainTexture().get(), 0);
    }
    switch (shader.Blend())
    {
    case BlendMode::Opaque:
    case BlendMode::NumModes:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case BlendMode::AlphaBlend:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that drawing over an opaque pixel keeps it opaque: 0.5 over
        // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still depth tested but do not hide what is drawn after them.
        glDepthMask(GL_FALSE);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

// Returns with the scissor test on and the blending and depth writes of the last material bound.
void GLScenePass::Render(const RenderFrame& frame, const CameraData& camera, RenderPlan& plan,
                         unsigned shadowMap, int shadowResolution, int shadowMapSize, GLResources& resources,
                         RenderStats& stats)
{
    const RenderPlan::View& view = plan.GetView();
    glViewport(view.x, view.y, view.width, view.height);
    // glClear ignores the viewport, so the scissor keeps the clear inside this camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    // Depth clears obey the depth mask, which a transparent batch may have left off.
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor)
    {
        // A clear bypasses the shaders, so the background gets its exposure and display encoding
        // here.
        const Color bg =
            RenderPlan::DisplayEncode(ColorSpace::ToLinear(camera.backgroundColor), view.exposure);
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else if (camera.clearFlags == CameraClearFlags::Depth)
    {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    resources.UploadInstances(plan.Instances());

    // Every lit variant used gets this camera's uniforms on its first use.
    CameraUniforms& cu = m_camera;
    ++m_cameraSerial;
    cu.viewProj = view.viewProj;
    cu.exposure = view.exposure;
    cu.cameraPos = camera.position;
    cu.unitsPerPixel = 1.0f / view.pixelsPerUnit;
    // m_camera holds pointers to the lights and shadow, which must stay valid until the last batch
    // is drawn.
    cu.lights = &plan.PackLights(frame);
    cu.shadow = &plan.GetShadow();
    cu.shadowTaps = cu.shadow->active ? cu.shadow->taps : 0;
    cu.shadowResolution = shadowResolution;
    cu.shadowMapSize = shadowMapSize;
    const float extent =
        shadowMapSize > 0 ? static_cast<float>(shadowResolution) / static_cast<float>(shadowMapSize) : 1.0f;
    // Shrinks x and y into the used corner of the map: with 1024 of 2048 texels, 0.8 becomes 0.4.
    // Depth is unchanged.
    cu.shadowMatrix = Matrix4x4::Scale({extent, extent, 1.0f}) * cu.shadow->shadowMatrix;
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, shadowMap);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Other passes may have changed the program, blending or textures since the last call, and
    // materials may have been edited, so nothing is assumed bound.
    m_boundMaterial = nullptr;
    m_current = nullptr;
    for (const RenderPlan::Batch& batch : plan.Batches())
    {
        UseLit(*batch.material, batch.exactSphere);
        BindMaterial(*batch.material, resources);
        if (batch.exactSphere)
        {
            // The square faces the eye however it is wound.
            glDisable(GL_CULL_FACE);
            // The radius belongs to the mesh, so it is set per batch even when the material stays
            // the same.
            glUniform1f(m_current->sphereRadius, batch.mesh->SphereRadius());
            stats.exactSpheres += batch.count;
        }
        const Mesh& mesh = batch.exactSphere ? resources.SphereSquare() : *batch.mesh;
        const int indexCount = resources.DrawInstances(mesh, batch.firstInstance, batch.count);
        if (batch.exactSphere)
        {
            glEnable(GL_CULL_FACE);
        }
        ++stats.drawCalls;
        stats.instances += batch.count;
        // Counts what is really drawn, so spheres count the square's triangles. Widening before
        // the multiplication keeps large instance counts from overflowing int.
        stats.triangles += static_cast<long long>(indexCount / 3) * batch.count;
    }
}

} // namespace tw
