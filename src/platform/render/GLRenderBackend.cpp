#include "platform/render/GLRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GLShaderSources.h"
#include "platform/render/GLUIRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TextureMips.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <string>
#include <utility>

namespace tw
{
namespace
{

// The model matrix by columns; the first column's w, always 0 in an affine matrix, carries whether
// the instance receives shadows. The vertex shader derives the normal matrix: fetching vertex
// attributes costs a software rasteriser's single vertex thread more than the arithmetic.
constexpr int INSTANCE_FLOATS = 16;
constexpr GLuint INSTANCE_ATTRIBUTES = 4;
constexpr int PARTICLE_FLOATS = 8; // centre and size, colour
constexpr int SHADOW_UNIT = 1;
// Casters pick their level of detail as if this much smaller than their size in shadow texels: the
// map's filter softens outlines over a texel or more, and vertices are what a software rasteriser
// spends its one main thread on. A sphere then keeps its shadow's outline within about a texel.
constexpr float SHADOW_LOD_SCALE = 0.5f;

// GPU data of a mesh: vertex array, vertex and index buffers.
class GLMesh final : public GpuResource
{
public:
    GLMesh(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}
    ~GLMesh() override
    {
        if (*m_alive)
        {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;

private:
    std::shared_ptr<bool> m_alive;
};

// GPU data of a texture; for a render texture also its framebuffer.
class GLTexture final : public GpuResource
{
public:
    GLTexture(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}
    ~GLTexture() override
    {
        if (*m_alive)
        {
            glDeleteTextures(1, &texture);
            if (fbo != 0)
            {
                glDeleteFramebuffers(1, &fbo);
            }
        }
    }
    GLuint texture = 0, fbo = 0;

private:
    std::shared_ptr<bool> m_alive;
};

// `parts` follow the version line in order: defines, shared functions, the shader's body.
GLuint CompileShader(GLenum type, std::initializer_list<const char*> parts, const char* name)
{
    const char* sources[4] = {GLShaderSources::VERSION_LINE};
    GLsizei count = 1;
    for (const char* part : parts)
    {
        sources[count++] = part;
    }
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, count, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        Log::Error(Concat("GL shader ", name, ": ", log));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
                   const char* name)
{
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, name);
    if (vs == 0 || fs == 0)
    {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        Log::Error(Concat("GL program ", name, ": ", log));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SetColor3(GLint location, const Color& c)
{
    glUniform3f(location, c.r, c.g, c.b);
}

// The six planes of a view-projection matrix, normal pointing inside: (nx, ny, nz, d).
struct Frustum
{
    Vector4 planes[6];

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

// FXAA already smooths the edges, so a camera that asks for it gets no multisampling on top.
int SamplesFor(const QualityPreset& quality, const CameraData& composited)
{
    return composited.fxaa ? 1 : std::max(quality.antialiasing, 1);
}

// What the shaders' DisplayEncode does, for the clear colour.
Color DisplayEncode(const Color& linear, float exposure)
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

float ExposureOf(const CameraData& camera)
{
    return camera.postEffects.enabled ? camera.postEffects.exposure : 1.0f;
}

// Radius in pixels of a bounding box `depth` in front of a camera, with `pixelsPerUnit` pixels
// per world unit at depth 1.
float ProjectedRadius(const Bounds& bounds, float depth, float pixelsPerUnit, float nearPlane)
{
    const float radius = std::max(bounds.extents.x, std::max(bounds.extents.y, bounds.extents.z));
    return radius * pixelsPerUnit / std::max(depth, nearPlane);
}

// The radius in the world of a draw that is a sphere: a sphere mesh with its levels of detail,
// scaled the same along perpendicular axes; 0 for any other draw.
float SphereRadiusOf(const DrawCommand& draw)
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
    const float tolerance = 1e-3f * scale2;
    if (std::fabs(Vector3::Dot(y, y) - scale2) > tolerance ||
        std::fabs(Vector3::Dot(z, z) - scale2) > tolerance || std::fabs(Vector3::Dot(x, y)) > tolerance ||
        std::fabs(Vector3::Dot(y, z)) > tolerance || std::fabs(Vector3::Dot(z, x)) > tolerance)
    {
        return 0.0f;
    }
    return std::sqrt(scale2) * draw.lodSource->SphereRadius();
}

// Whether a draw is a plain lit sphere that the camera may draw exactly: a sphere (above), opaque
// (the caller checks), lit and untextured, and far enough in front of the eye (`depth` along the
// view) that the square drawn for it stays clear of the near plane.
bool DrawsAsExactSphere(const DrawCommand& draw, float depth, float nearPlane)
{
    if (draw.material->MainTexture() || !draw.material->GetShader().IsLit())
    {
        return false;
    }
    const float radius = SphereRadiusOf(draw);
    return radius > 0.0f && depth - 2.5f * radius > nearPlane;
}

} // namespace

std::unique_ptr<GLRenderBackend> GLRenderBackend::Create()
{
    std::unique_ptr<GLRenderBackend> backend(new GLRenderBackend());
    if (!backend->Initialize())
    {
        return nullptr;
    }
    return backend;
}

bool GLRenderBackend::Initialize()
{
    // The variants the first frame of a plain scene needs; the others compile on first use.
    m_depthProgram = LinkProgram({GLShaderSources::DEPTH_VERTEX}, {GLShaderSources::DEPTH_FRAGMENT}, "Depth");
    if (m_depthProgram == 0 || !LitVariant(LitKey{}).id || !CompositeVariant(0).id)
    {
        return false;
    }
    m_depthViewProj = glGetUniformLocation(m_depthProgram, "u_viewProj");

    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_instanceBuffer);
    glGenBuffers(1, &m_particleBuffer);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A depth texture to bind while shadows are off, so the shadow sampler is always complete.
    glGenTextures(1, &m_shadowMap);
    glGenFramebuffers(1, &m_shadowFbo);

    m_quad = MeshFactory::Quad();
    m_sphereSquare = std::make_shared<Mesh>();
    m_sphereSquare->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    m_sphereSquare->SetIndices({0, 1, 2, 0, 2, 3});
    m_instanceData.reserve(512 * INSTANCE_FLOATS);
    m_particleData.reserve(1024 * PARTICLE_FLOATS);
    m_batches.reserve(256);
    m_drawOrder.reserve(512);
    m_overlayData.reserve(2048 * 6 * 8);
    m_particleRanges.reserve(64);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);
    m_ui = GLUIRenderer::Create();
    return true;
}

GLRenderBackend::~GLRenderBackend()
{
    *m_alive = false;
    m_quad.reset();
    m_sphereSquare.reset();
    for (const LitProgram& p : m_lit)
    {
        glDeleteProgram(p.id);
    }
    for (const CompositeProgram& p : m_composite)
    {
        glDeleteProgram(p.id);
    }
    glDeleteProgram(m_depthProgram);
    glDeleteProgram(m_depthSphere.id);
    glDeleteProgram(m_particle.id);
    glDeleteProgram(m_overlayProgram);
    glDeleteVertexArrays(1, &m_overlayVao);
    glDeleteBuffers(1, &m_overlayBuffer);
    glDeleteTextures(1, &m_atlasTexture);
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteBuffers(1, &m_instanceBuffer);
    glDeleteBuffers(1, &m_particleBuffer);
    glDeleteTextures(1, &m_whiteTexture);
    glDeleteTextures(1, &m_shadowMap);
    glDeleteFramebuffers(1, &m_shadowFbo);
    for (SceneBuffer& b : m_sceneBuffers)
    {
        glDeleteFramebuffers(1, &b.msFbo);
        glDeleteRenderbuffers(1, &b.msColor);
        glDeleteRenderbuffers(1, &b.msDepth);
        glDeleteFramebuffers(1, &b.fbo);
        glDeleteTextures(1, &b.color);
        glDeleteRenderbuffers(1, &b.depth);
    }
}

int GLRenderBackend::LitKey::Taps() const
{
    return !lit || shadowTaps <= 0 ? 0 : shadowTaps == 1 ? 1 : 4;
}

int GLRenderBackend::LitKey::Index() const
{
    // Lit variants take the odd indices, the two unlit ones 0 and 2.
    if (!lit)
    {
        return textured ? 2 : 0;
    }
    const int taps = Taps() == 4 ? 2 : Taps();
    const int lights =
        std::clamp(directional, 0, MAX_DIRECTIONAL) * (MAX_POINT + 1) + std::clamp(point, 0, MAX_POINT);
    return ((((lights * 3 + taps) * 2 + (textured ? 1 : 0)) * 2 + (specular ? 1 : 0)) * 2 +
            (exactSphere ? 1 : 0)) *
               2 +
           1;
}

GLRenderBackend::LitProgram& GLRenderBackend::LitVariant(const LitKey& key)
{
    LitProgram& p = m_lit[static_cast<std::size_t>(key.Index())];
    LitProgram& plain = m_lit[static_cast<std::size_t>(LitKey{}.Index())];
    if (p.id != 0 || p.failed)
    {
        // A variant that failed to build stands in with the plain lit one.
        return p.failed ? plain : p;
    }
    const std::string defines =
        key.lit ? Concat("#define LIT\n#define SHADOW_TAPS ", key.Taps(), "\n#define DIRECTIONAL_LIGHTS ",
                         std::clamp(key.directional, 0, MAX_DIRECTIONAL), "\n#define POINT_LIGHTS ",
                         std::clamp(key.point, 0, MAX_POINT), "\n", key.textured ? "#define TEXTURED\n" : "",
                         key.specular ? "#define SPECULAR\n" : "",
                         key.exactSphere ? "#define EXACT_SPHERE\n" : "")
                : Concat("#define SHADOW_TAPS 0\n", key.textured ? "#define TEXTURED\n" : "");
    const std::string name = Concat("Lit (", defines, ")");
    p.id = LinkProgram({defines.c_str(), GLShaderSources::LIT_VERTEX},
                       {defines.c_str(), GLShaderSources::DISPLAY_ENCODE, GLShaderSources::LIT_FRAGMENT},
                       name.c_str());
    if (p.id == 0)
    {
        p.failed = true;
        return &p == &plain ? p : LitVariant(LitKey{});
    }
    auto u = [&p](const char* uniform)
    {
        return glGetUniformLocation(p.id, uniform);
    };
    p.viewProj = u("u_viewProj");
    p.exposure = u("u_exposure");
    p.shadowMatrix = u("u_shadowMatrix");
    p.shadowNormalBias = u("u_shadowNormalBias");
    p.uvScaleOffset = u("u_uvScaleOffset");
    p.color = u("u_color");
    p.emission = u("u_emission");
    p.specular = u("u_specular");
    p.ambientSky = u("u_ambientSky");
    p.ambientGround = u("u_ambientGround");
    p.cameraPos = u("u_cameraPos");
    p.dirDirection = u("u_dirDirection");
    p.dirColor = u("u_dirColor");
    p.pointPositionRange = u("u_pointPositionRange");
    p.pointColor = u("u_pointColor");
    p.shadowTexel = u("u_shadowTexel");
    p.shadowStrength = u("u_shadowStrength");
    p.sphereRadius = u("u_sphereRadius");
    p.sphereEdge = u("u_sphereEdge");
    glUseProgram(p.id);
    glUniform1i(u("u_mainTex"), 0);
    glUniform1i(u("u_shadowMap"), SHADOW_UNIT);
    m_currentLit = nullptr;
    return p;
}

GLRenderBackend::CompositeProgram& GLRenderBackend::CompositeVariant(int index)
{
    CompositeProgram& p = m_composite[static_cast<std::size_t>(index)];
    if (p.id != 0 || p.failed)
    {
        return p.failed ? m_composite[0] : p;
    }
    const std::string defines = Concat(index & 1 ? "#define FXAA\n" : "", index & 2 ? "#define POST\n" : "",
                                       index & 4 ? "#define GRAIN\n" : "", "\n");
    const std::string name = Concat("Composite (", defines, ")");
    p.id = LinkProgram({GLShaderSources::FULLSCREEN_VERTEX},
                       {defines.c_str(), GLShaderSources::COMPOSITE_FRAGMENT}, name.c_str());
    if (p.id == 0)
    {
        p.failed = true;
        return m_composite[0];
    }
    auto u = [&p](const char* uniform)
    {
        return glGetUniformLocation(p.id, uniform);
    };
    p.texel = u("u_texel");
    p.targetSize = u("u_targetSize");
    p.colorEffects = u("u_colorEffects");
    p.smoothVignette = u("u_smoothVignette");
    p.contrast = u("u_contrast");
    p.saturation = u("u_saturation");
    p.tint = u("u_tint");
    p.tintStrength = u("u_tintStrength");
    p.vignette = u("u_vignette");
    p.grain = u("u_grain");
    p.grainTiling = u("u_grainTiling");
    glUseProgram(p.id);
    glUniform1i(u("u_scene"), 0);
    m_currentLit = nullptr;
    return p;
}

bool GLRenderBackend::EnsureDepthSphereProgram()
{
    DepthSphereProgram& p = m_depthSphere;
    if (p.id != 0 || p.failed)
    {
        return p.id != 0;
    }
    const char* define = "#define EXACT_SPHERE\n";
    p.id = LinkProgram({define, GLShaderSources::DEPTH_VERTEX}, {define, GLShaderSources::DEPTH_FRAGMENT},
                       "Depth (spheres)");
    p.failed = p.id == 0;
    p.viewProj = glGetUniformLocation(p.id, "u_viewProj");
    p.lightDir = glGetUniformLocation(p.id, "u_lightDir");
    p.sphereRadius = glGetUniformLocation(p.id, "u_sphereRadius");
    return p.id != 0;
}

bool GLRenderBackend::EnsureParticleProgram()
{
    if (m_particle.id != 0 || m_particleFailed)
    {
        return m_particle.id != 0;
    }
    m_particle.id =
        LinkProgram({GLShaderSources::PARTICLE_VERTEX},
                    {GLShaderSources::DISPLAY_ENCODE, GLShaderSources::PARTICLE_FRAGMENT}, "Particles");
    if (m_particle.id == 0)
    {
        m_particleFailed = true;
        return false;
    }
    const GLuint pp = m_particle.id;
    auto u = [pp](const char* uniform)
    {
        return glGetUniformLocation(pp, uniform);
    };
    m_particle.viewProj = u("u_viewProj");
    m_particle.exposure = u("u_exposure");
    m_particle.cameraRight = u("u_cameraRight");
    m_particle.cameraUp = u("u_cameraUp");
    m_particle.mainTex = u("u_mainTex");
    m_particle.hasTexture = u("u_hasTexture");
    m_particle.additive = u("u_additive");
    m_particle.color = u("u_color");
    glUseProgram(pp);
    glUniform1i(m_particle.mainTex, 0);
    m_currentLit = nullptr;
    return true;
}

void GLRenderBackend::UseLit(const Material& material, bool exactSphere)
{
    const Shader& shader = material.GetShader();
    const CameraUniforms& c = m_cameraUniforms;
    LitProgram& p = LitVariant({shader.IsLit(), c.shadowTaps, material.MainTexture() != nullptr,
                                shader.HasSpecular(), c.dirCount, c.pointCount, exactSphere});
    if (m_currentLit != &p)
    {
        glUseProgram(p.id);
        m_currentLit = &p;
        m_boundMaterial = nullptr; // material uniforms belong to the program
    }
    if (p.cameraSerial == m_cameraSerial)
    {
        return;
    }
    p.cameraSerial = m_cameraSerial;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, c.viewProj.m);
    glUniform1f(p.exposure, c.exposure);
    glUniform3f(p.cameraPos, c.cameraPos.x, c.cameraPos.y, c.cameraPos.z);
    SetColor3(p.ambientSky, c.ambientSky);
    SetColor3(p.ambientGround, c.ambientGround);
    glUniform3fv(p.dirDirection, MAX_DIRECTIONAL, c.dirDirection);
    glUniform3fv(p.dirColor, MAX_DIRECTIONAL, c.dirColor);
    glUniform4fv(p.pointPositionRange, MAX_POINT, c.pointPositionRange);
    glUniform3fv(p.pointColor, MAX_POINT, c.pointColor);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, m_shadowMatrix.m);
    glUniform1f(p.shadowNormalBias, m_shadowTexelWorld * 1.5f);
    glUniform1f(p.shadowTexel, m_shadowResolution > 0 ? 1.0f / static_cast<float>(m_shadowResolution) : 0.0f);
    glUniform1f(p.shadowStrength, m_shadowStrength);
    // Multisampled, the edge pixels keep their coverage as samples; otherwise a pixel is the
    // sphere's when its centre is.
    glUniform2f(p.sphereEdge, c.unitsPerPixel, c.multisampled ? 0.0f : 0.5f);
}

unsigned GLRenderBackend::MeshVao(const Mesh& mesh)
{
    auto* gl = static_cast<GLMesh*>(mesh.Gpu().Get());
    if (gl && mesh.Gpu().Version() == mesh.Version())
    {
        return gl->vao;
    }
    auto fresh = std::make_unique<GLMesh>(m_alive);
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& t = mesh.UVs();
    std::vector<float> interleaved(v.size() * 8, 0.0f);
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        float* o = &interleaved[i * 8];
        o[0] = v[i].x, o[1] = v[i].y, o[2] = v[i].z;
        if (i < n.size())
        {
            o[3] = n[i].x, o[4] = n[i].y, o[5] = n[i].z;
        }
        if (i < t.size())
        {
            o[6] = t[i].x, o[7] = t[i].y;
        }
    }
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ibo);
    glBindVertexArray(fresh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // Instance attributes come from the shared instance buffer; their offsets are set per batch.
    for (GLuint a = 3; a < 3 + INSTANCE_ATTRIBUTES; ++a)
    {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    fresh->indexCount = static_cast<GLsizei>(mesh.Indices().size());
    const GLuint vao = fresh->vao;
    mesh.Gpu().Set(std::move(fresh), mesh.Version());
    return vao;
}

void GLRenderBackend::BindTexture(const Texture* texture, int unit)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!texture)
    {
        glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
        return;
    }
    if (texture->IsRenderTexture())
    {
        TargetFbo(static_cast<const RenderTexture*>(texture));
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLTexture*>(texture->Gpu().Get())->texture);
        return;
    }
    auto* gl = static_cast<GLTexture*>(texture->Gpu().Get());
    if (!gl || texture->Gpu().Version() != texture->Version())
    {
        if (texture->Width() == 0 || texture->Height() == 0)
        {
            glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
            return;
        }
        auto fresh = std::make_unique<GLTexture>(m_alive);
        glGenTextures(1, &fresh->texture);
        glBindTexture(GL_TEXTURE_2D, fresh->texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
        const bool mip = texture->Filter() == TextureFilter::Trilinear;
        if (mip)
        {
            // The chain is built here rather than by glGenerateMipmap, which costs a software
            // rasteriser a shader compile on every launch.
            MipLevel above{texture->Width(), texture->Height(), {}};
            const std::uint8_t* pixels = texture->Pixels().data();
            for (GLint index = 1; above.width > 1 || above.height > 1; ++index)
            {
                MipLevel level = HalfSizeSrgb(pixels, above.width, above.height);
                glTexImage2D(GL_TEXTURE_2D, index, GL_SRGB8_ALPHA8, level.width, level.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, level.rgba.data());
                above = std::move(level);
                pixels = above.rgba.data();
            }
        }
        const GLint mag = texture->Filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        const GLint wrap = texture->Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gl = fresh.get();
        texture->Gpu().Set(std::move(fresh), texture->Version());
    }
    glBindTexture(GL_TEXTURE_2D, gl->texture);
}

unsigned GLRenderBackend::TargetFbo(const RenderTexture* target)
{
    if (!target)
    {
        return 0;
    }
    auto* gl = static_cast<GLTexture*>(target->Gpu().Get());
    if (gl && target->Gpu().Version() == target->Version())
    {
        return gl->fbo;
    }
    // May run while a camera draws (a material showing the texture): leave the bindings as found.
    GLint previousFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    auto fresh = std::make_unique<GLTexture>(m_alive);
    glGenTextures(1, &fresh->texture);
    glBindTexture(GL_TEXTURE_2D, fresh->texture);
    // The composite writes encoded sRGB as it is (GL_FRAMEBUFFER_SRGB stays off); sampling the
    // texture decodes it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, target->Width(), target->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = target->Filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fresh->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fresh->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fresh->texture, 0);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor)
    {
        glEnable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    const GLuint fbo = fresh->fbo;
    target->Gpu().Set(std::move(fresh), target->Version());
    return fbo;
}

GLRenderBackend::SceneBuffer& GLRenderBackend::SceneBufferFor(int width, int height, int samples)
{
    for (SceneBuffer& b : m_sceneBuffers)
    {
        if (b.fbo != 0 && b.width == width && b.height == height && b.samples == samples)
        {
            b.used = true;
            return b;
        }
    }
    // Replace a buffer no target used last frame, else the first one.
    SceneBuffer* slot = &m_sceneBuffers[0];
    for (SceneBuffer& b : m_sceneBuffers)
    {
        if (b.fbo == 0 || !b.used)
        {
            slot = &b;
            break;
        }
    }
    SceneBuffer& b = *slot;
    glDeleteFramebuffers(1, &b.msFbo);
    glDeleteRenderbuffers(1, &b.msColor);
    glDeleteRenderbuffers(1, &b.msDepth);
    glDeleteFramebuffers(1, &b.fbo);
    glDeleteTextures(1, &b.color);
    glDeleteRenderbuffers(1, &b.depth);
    b = SceneBuffer{};
    b.width = width;
    b.height = height;
    b.samples = samples;
    b.used = true;
    glGenTextures(1, &b.color);
    glBindTexture(GL_TEXTURE_2D, b.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &b.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
    if (samples > 1)
    {
        glGenRenderbuffers(1, &b.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, b.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &b.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, b.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &b.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, b.msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.msDepth);
    }
    else
    {
        glGenRenderbuffers(1, &b.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Log::Error(
            Concat("GL: scene buffer ", width, "x", height, " with ", samples, " samples is incomplete"));
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return b;
}

void GLRenderBackend::AppendInstance(const DrawCommand& draw)
{
    const std::size_t at = m_instanceData.size();
    m_instanceData.resize(at + INSTANCE_FLOATS);
    float* o = &m_instanceData[at];
    std::memcpy(o, draw.localToWorld.m, 16 * sizeof(float));
    o[3] = draw.receiveShadows ? 1.0f : 0.0f;
}

void GLRenderBackend::AppendBatches(const RenderFrame& frame, std::size_t first, bool depthOnly)
{
    // Neighbours in the order that share a mesh (and, unless only depth is drawn, a material) go
    // into one instanced draw; instances draw in order, so the order within a batch holds too.
    for (std::size_t i = first; i < m_drawOrder.size(); ++i)
    {
        const DrawRef& ref = m_drawOrder[i];
        const DrawCommand& draw = frame.draws[ref.draw];
        const int index = static_cast<int>(m_instanceData.size() / INSTANCE_FLOATS);
        AppendInstance(draw);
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

void GLRenderBackend::UploadInstances(unsigned buffer, const std::vector<float>& data, std::size_t& capacity)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t bytes = data.size() * sizeof(float);
    if (bytes > capacity)
    {
        capacity = std::max(bytes, capacity * 2);
    }
    // Orphan the old storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
    {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
    }
}

void GLRenderBackend::BindMaterial(const Material& material)
{
    if (m_boundMaterial == &material)
    {
        return;
    }
    m_boundMaterial = &material;
    const Shader& shader = material.GetShader();
    const LitProgram& p = *m_currentLit;
    const Color c = ColorSpace::ToLinear(material.GetColor());
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    SetColor3(p.emission, ColorSpace::ToLinear(material.Emission()));
    const float exponent = std::exp2(2.0f + material.Smoothness() * 8.0f);
    glUniform2f(p.specular, exponent, material.Smoothness() * (exponent + 8.0f) / 25.0f * 0.04f);
    const Vector2 s = material.TextureScale(), o = material.TextureOffset();
    glUniform4f(p.uvScaleOffset, s.x, s.y, o.x, o.y);
    if (material.MainTexture())
    {
        BindTexture(material.MainTexture().get(), 0);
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
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

void GLRenderBackend::DrawBatches(const std::vector<Batch>& batches, std::size_t first, std::size_t last,
                                  bool depthOnly)
{
    for (std::size_t i = first; i < last; ++i)
    {
        const Batch& batch = batches[i];
        if (!depthOnly)
        {
            UseLit(*batch.material, batch.exactSphere);
            BindMaterial(*batch.material);
        }
        const Mesh& mesh = batch.exactSphere ? *m_sphereSquare : *batch.mesh;
        if (batch.exactSphere)
        {
            // The square faces the eye or the light however it is wound.
            glDisable(GL_CULL_FACE);
            if (depthOnly)
            {
                glUseProgram(m_depthSphere.id);
                glUniform1f(m_depthSphere.sphereRadius, batch.mesh->SphereRadius());
            }
            else
            {
                glUniform1f(m_currentLit->sphereRadius, batch.mesh->SphereRadius());
                if (m_cameraUniforms.multisampled)
                {
                    glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
                }
            }
            m_stats.exactSpheres += batch.count;
        }
        glBindVertexArray(MeshVao(mesh));
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        const std::size_t base =
            static_cast<std::size_t>(batch.firstInstance) * INSTANCE_FLOATS * sizeof(float);
        for (GLuint a = 0; a < INSTANCE_ATTRIBUTES; ++a)
        {
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, INSTANCE_FLOATS * sizeof(float),
                                  reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
        }
        const auto indexCount = static_cast<GLsizei>(mesh.Indices().size());
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
        if (batch.exactSphere)
        {
            glEnable(GL_CULL_FACE);
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
            if (depthOnly)
            {
                glUseProgram(m_depthProgram);
            }
        }
        ++m_stats.drawCalls;
        m_stats.instances += batch.count;
        m_stats.triangles += static_cast<long long>(indexCount / 3) * batch.count;
    }
}

void GLRenderBackend::RenderShadowMap(const RenderFrame& frame)
{
    m_shadowActive = false;
    m_shadowLight = -1;
    m_shadowTaps = 0;
    if (!frame.quality.shadows)
    {
        return;
    }
    for (std::size_t i = 0; i < frame.lights.size(); ++i)
    {
        if (frame.lights[i].type == LightType::Directional && frame.lights[i].castShadows)
        {
            m_shadowLight = static_cast<int>(i);
            break;
        }
    }
    if (m_shadowLight < 0)
    {
        return;
    }
    const LightData& light = frame.lights[static_cast<std::size_t>(m_shadowLight)];
    const Quaternion rotation = Quaternion::LookRotation(light.direction.Normalized(), Vector3::Up());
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
            const Vector3 p((corner & 1) ? bmax.x : bmin.x, (corner & 2) ? bmax.y : bmin.y,
                            (corner & 4) ? bmax.z : bmin.z);
            const Vector3 l = lightView.MultiplyPoint3x4(p);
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
        return;
    }
    const int resolution = std::max(frame.quality.shadowResolution, 64);
    // Square, whole-texel-aligned extents so moving casters do not make the edges crawl.
    float size = std::max(hi.x - lo.x, hi.y - lo.y) + 0.5f;
    size = std::ceil(size);
    const float texel = size / static_cast<float>(resolution);
    const float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel;
    const float cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
    const Matrix4x4 proj = Matrix4x4::Ortho(cx - size * 0.5f, cx + size * 0.5f, cy - size * 0.5f,
                                            cy + size * 0.5f, zMin - 1.0f, zMax + 1.0f);
    const Matrix4x4 lightViewProj = proj * lightView;

    if (m_shadowResolution != resolution)
    {
        m_shadowResolution = resolution;
        glBindTexture(GL_TEXTURE_2D, m_shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    // Casters by mesh, each mesh at the detail its size in shadow texels needs, or spheres exactly
    // when the preset draws them so; nearest the light first so hidden texels fail the depth test
    // early.
    const bool exactSpheres = frame.quality.exactSpheres && EnsureDepthSphereProgram();
    m_drawOrder.clear();
    for (std::size_t d = 0; d < frame.opaqueCount; ++d)
    {
        const DrawCommand& draw = frame.draws[d];
        if (!draw.castShadows)
        {
            continue;
        }
        const bool exact = exactSpheres && SphereRadiusOf(draw) > 0.0f;
        const Mesh& mesh =
            exact ? *draw.lodSource
                  : draw.LodForScreenRadius(ProjectedRadius(draw.worldBounds, 1.0f, 1.0f / texel, 0.0f) *
                                            SHADOW_LOD_SCALE);
        const float depth = lightView.MultiplyPoint3x4(draw.worldBounds.center).z;
        m_drawOrder.push_back({mesh.Id(), depth, static_cast<std::uint32_t>(d), &mesh, exact});
    }
    std::sort(m_drawOrder.begin(), m_drawOrder.end(), DrawRef::NearFirst);
    m_instanceData.clear();
    m_batches.clear();
    AppendBatches(frame, 0, true);
    UploadInstances(m_instanceBuffer, m_instanceData, m_instanceCapacity);

    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glViewport(0, 0, resolution, resolution);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Only the faces turned away from the light go into the map: a closed mesh's far side casts
    // the same shadow without darkening its own lit side, and a floor seen from above (the largest
    // caster of most scenes, with nothing under it) costs the map nothing.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    if (exactSpheres)
    {
        const Vector3 towards = light.direction.Normalized();
        glUseProgram(m_depthSphere.id);
        glUniformMatrix4fv(m_depthSphere.viewProj, 1, GL_FALSE, lightViewProj.m);
        glUniform3f(m_depthSphere.lightDir, towards.x, towards.y, towards.z);
    }
    glUseProgram(m_depthProgram);
    glUniformMatrix4fv(m_depthViewProj, 1, GL_FALSE, lightViewProj.m);
    DrawBatches(m_batches, 0, m_batches.size(), true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);

    // From clip space on to the map's texture coordinates and depth, both from 0 to 1.
    m_shadowMatrix =
        Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f}) * lightViewProj;
    m_shadowTexelWorld = texel;
    m_shadowStrength = Mathf::Clamp01(light.shadowStrength);
    m_shadowTaps = frame.quality.shadowFilterTaps > 1 ? 4 : 1;
    m_shadowActive = true;
}

void GLRenderBackend::RenderCamera(const RenderFrame& frame, const CameraData& camera, int targetWidth,
                                   int targetHeight, bool multisampled)
{
    const Rect pixels = camera.PixelRect(targetWidth, targetHeight);
    const int x0 = static_cast<int>(std::lround(pixels.x)), y0 = static_cast<int>(std::lround(pixels.y));
    const int w = static_cast<int>(std::lround(pixels.XMax())) - x0;
    const int h = static_cast<int>(std::lround(pixels.YMax())) - y0;
    if (w <= 0 || h <= 0)
    {
        return;
    }
    ++m_stats.cameras;
    glViewport(x0, y0, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, w, h);
    glDepthMask(GL_TRUE);
    const float exposure = ExposureOf(camera);
    if (camera.clearFlags == CameraClearFlags::SolidColor)
    {
        const Color bg = DisplayEncode(ColorSpace::ToLinear(camera.backgroundColor), exposure);
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else if (camera.clearFlags == CameraClearFlags::Depth)
    {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const Matrix4x4 view = camera.WorldToCameraMatrix();
    const Matrix4x4 viewProj = camera.ProjectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * view;
    const Frustum frustum(viewProj);

    // Instances for this camera, each mesh at the detail its size on screen needs: opaque ones
    // grouped by shader, material and mesh and near to far within a group, so hidden pixels fail
    // the depth test before they are shaded; then transparent ones far to near.
    const float pixelsPerUnit =
        0.5f * static_cast<float>(h) / std::tan(0.5f * camera.fieldOfView * Mathf::DEG_TO_RAD);
    const Vector3 forward = camera.Forward();
    m_drawOrder.clear();
    for (std::size_t d = 0; d < frame.draws.size(); ++d)
    {
        const DrawCommand& draw = frame.draws[d];
        if ((draw.layerMask & camera.cullingMask) == 0 || !frustum.Intersects(draw.worldBounds))
        {
            continue;
        }
        const float depth = Vector3::Dot(draw.worldBounds.center - camera.position, forward);
        const bool transparent = d >= frame.opaqueCount;
        const bool exact = !transparent && frame.quality.exactSpheres &&
                           DrawsAsExactSphere(draw, depth, camera.nearClipPlane);
        const Mesh& mesh = exact ? *draw.lodSource
                                 : draw.LodForScreenRadius(ProjectedRadius(
                                       draw.worldBounds, depth, pixelsPerUnit, camera.nearClipPlane));
        const std::uint64_t group = transparent ? ~0ull : ((draw.sortKey >> 32) << 32) | mesh.Id();
        m_drawOrder.push_back(
            {group, transparent ? -depth : depth, static_cast<std::uint32_t>(d), &mesh, exact});
    }
    std::sort(m_drawOrder.begin(), m_drawOrder.end(), DrawRef::NearFirst);
    const auto firstTransparent =
        static_cast<std::size_t>(std::find_if(m_drawOrder.begin(), m_drawOrder.end(),
                                              [](const DrawRef& r) { return r.key == ~0ull; }) -
                                 m_drawOrder.begin());
    m_instanceData.clear();
    m_batches.clear();
    AppendBatches(frame, 0, false);
    std::size_t opaqueBatches = m_batches.size();
    for (std::size_t b = 0; b < m_batches.size(); ++b)
    {
        if (static_cast<std::size_t>(m_batches[b].firstInstance) >= firstTransparent)
        {
            opaqueBatches = b;
            break;
        }
    }
    UploadInstances(m_instanceBuffer, m_instanceData, m_instanceCapacity);

    // What every lit variant needs from this camera; each one used gets it on first use.
    CameraUniforms& cu = m_cameraUniforms;
    ++m_cameraSerial;
    cu.viewProj = viewProj;
    cu.exposure = exposure;
    cu.cameraPos = camera.position;
    cu.unitsPerPixel = 1.0f / pixelsPerUnit;
    cu.multisampled = multisampled;
    const float ambient = frame.environment.ambientIntensity;
    cu.ambientSky = ColorSpace::ToLinear(frame.environment.ambientSky) * ambient;
    cu.ambientGround = ColorSpace::ToLinear(frame.environment.ambientGround) * ambient;
    std::fill(std::begin(cu.dirDirection), std::end(cu.dirDirection), 0.0f);
    std::fill(std::begin(cu.dirColor), std::end(cu.dirColor), 0.0f);
    std::fill(std::begin(cu.pointPositionRange), std::end(cu.pointPositionRange), 0.0f);
    std::fill(std::begin(cu.pointColor), std::end(cu.pointColor), 0.0f);
    cu.dirCount = 0;
    cu.pointCount = 0;
    // Directional lights, the shadowed one first; then point lights.
    auto addDirectional = [&cu](const LightData& l)
    {
        if (cu.dirCount == MAX_DIRECTIONAL)
        {
            return;
        }
        const Vector3 dir = l.direction.Normalized();
        const Color c = l.Radiance();
        float* d = cu.dirDirection + cu.dirCount * 3;
        float* k = cu.dirColor + cu.dirCount * 3;
        d[0] = dir.x, d[1] = dir.y, d[2] = dir.z;
        k[0] = c.r, k[1] = c.g, k[2] = c.b;
        ++cu.dirCount;
    };
    // Slot 0 is the one the shadow map darkens.
    if (m_shadowLight >= 0)
    {
        addDirectional(frame.lights[static_cast<std::size_t>(m_shadowLight)]);
    }
    for (std::size_t i = 0; i < frame.lights.size(); ++i)
    {
        const LightData& l = frame.lights[i];
        if (l.type == LightType::Directional && static_cast<int>(i) != m_shadowLight)
        {
            addDirectional(l);
        }
        else if (l.type == LightType::Point && cu.pointCount < MAX_POINT)
        {
            const Color c = l.Radiance();
            float* pp = cu.pointPositionRange + cu.pointCount * 4;
            float* k = cu.pointColor + cu.pointCount * 3;
            pp[0] = l.position.x, pp[1] = l.position.y, pp[2] = l.position.z,
            pp[3] = std::max(l.range, 1e-3f);
            k[0] = c.r, k[1] = c.g, k[2] = c.b;
            ++cu.pointCount;
        }
    }
    cu.shadowTaps = m_shadowActive && m_shadowLight >= 0 ? m_shadowTaps : 0;
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    m_boundMaterial = nullptr;
    m_currentLit = nullptr;
    DrawBatches(m_batches, 0, opaqueBatches, false);
    DrawBatches(m_batches, opaqueBatches, m_batches.size(), false);
    DrawParticles(frame, camera, viewProj);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GLRenderBackend::DrawParticles(const RenderFrame& frame, const CameraData& camera,
                                    const Matrix4x4& viewProj)
{
    m_particleData.clear();
    m_particleRanges.clear();
    for (std::size_t i = 0; i < frame.particles.size(); ++i)
    {
        const ParticleCommand& command = frame.particles[i];
        if ((command.layerMask & camera.cullingMask) == 0)
        {
            continue;
        }
        const ParticleSimulation& sim = *command.simulation;
        const ParticleSettings& settings = sim.Settings();
        const int first = static_cast<int>(m_particleData.size() / PARTICLE_FLOATS);
        for (int p = 0; p < sim.ParticleCount(); ++p)
        {
            const Particle& particle = sim.Particles()[p];
            const float life = Mathf::Clamp01(particle.age / particle.lifetime);
            const Vector3 pos = sim.WorldPosition(p, command.emitterToWorld);
            const Color c = ColorSpace::ToLinear(particle.color);
            const float size = settings.sizeOverLifetime ? particle.size * (1.0f - life) : particle.size;
            const float alpha = settings.fadeOut ? c.a * (1.0f - life) : c.a;
            const float values[PARTICLE_FLOATS] = {pos.x, pos.y, pos.z, size, c.r, c.g, c.b, alpha};
            m_particleData.insert(m_particleData.end(), values, values + PARTICLE_FLOATS);
        }
        const int count = static_cast<int>(m_particleData.size() / PARTICLE_FLOATS) - first;
        if (count > 0)
        {
            m_particleRanges.push_back(static_cast<int>(i));
            m_particleRanges.push_back(first);
            m_particleRanges.push_back(count);
        }
    }
    if (m_particleRanges.empty() || !EnsureParticleProgram())
    {
        return;
    }
    UploadInstances(m_particleBuffer, m_particleData, m_particleCapacity);
    glUseProgram(m_particle.id);
    m_currentLit = nullptr;
    glUniformMatrix4fv(m_particle.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1f(m_particle.exposure, ExposureOf(camera));
    const Vector3 right = camera.rotation * Vector3::Right();
    const Vector3 up = camera.rotation * Vector3::Up();
    glUniform3f(m_particle.cameraRight, right.x, right.y, right.z);
    glUniform3f(m_particle.cameraUp, up.x, up.y, up.z);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const GLuint quadVao = MeshVao(*m_quad);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
    for (std::size_t r = 0; r < m_particleRanges.size(); r += 3)
    {
        const ParticleCommand& command = frame.particles[static_cast<std::size_t>(m_particleRanges[r])];
        const int first = m_particleRanges[r + 1];
        const int count = m_particleRanges[r + 2];
        const Material* material = command.material;
        const bool additive = material && material->GetShader().Blend() == BlendMode::Additive;
        if (additive)
        {
            glBlendFunc(GL_ONE, GL_ONE);
        }
        else
        {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        const Color tint = material ? ColorSpace::ToLinear(material->GetColor()) : Color::White();
        glUniform4f(m_particle.color, tint.r, tint.g, tint.b, tint.a);
        glUniform1i(m_particle.additive, additive ? 1 : 0);
        const Texture* texture = material ? material->MainTexture().get() : nullptr;
        BindTexture(texture, 0);
        glUniform1i(m_particle.hasTexture, texture ? 1 : 0);
        glBindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
        const std::size_t base = static_cast<std::size_t>(first) * PARTICLE_FLOATS * sizeof(float);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, PARTICLE_FLOATS * sizeof(float),
                              reinterpret_cast<void*>(base));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, PARTICLE_FLOATS * sizeof(float),
                              reinterpret_cast<void*>(base + 4 * sizeof(float)));
        for (GLuint a = 5; a < 3 + INSTANCE_ATTRIBUTES; ++a)
        {
            glDisableVertexAttribArray(a);
        }
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, count);
        for (GLuint a = 5; a < 3 + INSTANCE_ATTRIBUTES; ++a)
        {
            glEnableVertexAttribArray(a);
        }
        ++m_stats.drawCalls;
        m_stats.particles += count;
    }
    glEnable(GL_CULL_FACE);
    m_boundMaterial = nullptr;
}

void GLRenderBackend::Composite(const CameraData& camera, const SceneBuffer& scene, unsigned targetFbo,
                                int targetWidth, int targetHeight, const Rect& region)
{
    if (scene.samples > 1)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.fbo);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, scene.width, scene.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    const int x0 = static_cast<int>(std::lround(region.x)), y0 = static_cast<int>(std::lround(region.y));
    const int w = static_cast<int>(std::lround(region.XMax())) - x0;
    const int h = static_cast<int>(std::lround(region.YMax())) - y0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_emptyVao);

    const PostEffectSettings& post = camera.postEffects;
    const int variant = (camera.fxaa ? 1 : 0) | (post.enabled ? 2 : 0) |
                        (post.enabled && post.filmGrainIntensity > 0.0f ? 4 : 0);
    const CompositeProgram& program = CompositeVariant(variant);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(0, 0, targetWidth, targetHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, w, h);
    glUseProgram(program.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glUniform2f(program.texel, 1.0f / static_cast<float>(scene.width),
                1.0f / static_cast<float>(scene.height));
    glUniform2f(program.targetSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    glUniform1i(program.colorEffects, post.colorEffects ? 1 : 0);
    glUniform1i(program.smoothVignette, post.quality >= PostEffectQuality::Good ? 1 : 0);
    glUniform1f(program.contrast, post.contrast);
    glUniform1f(program.saturation, post.saturation);
    glUniform3f(program.tint, post.tintColor.r, post.tintColor.g, post.tintColor.b);
    glUniform1f(program.tintStrength, post.tintStrength);
    glUniform1f(program.vignette, post.vignette);
    glUniform1f(program.grain, post.filmGrainIntensity);
    glUniform1f(program.grainTiling, post.filmGrainTiling);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.drawCalls;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GLRenderBackend::Render(const RenderFrame& frame)
{
    m_stats = {};
    m_screenWidth = frame.screenWidth;
    m_screenHeight = frame.screenHeight;
    for (SceneBuffer& b : m_sceneBuffers)
    {
        b.used = false;
    }
    RenderShadowMap(frame);
    std::size_t groupStart = 0;
    int samples = 1;
    for (std::size_t i = 0; i < frame.cameras.size(); ++i)
    {
        const CameraData& camera = frame.cameras[i];
        RenderTexture* target = camera.targetTexture;
        const int tw = target ? target->Width() : frame.screenWidth;
        const int th = target ? target->Height() : frame.screenHeight;
        if (i == groupStart)
        {
            TargetFbo(target); // make sure the target exists before its scene buffer is bound
            std::size_t last = i;
            while (last + 1 < frame.cameras.size() && frame.cameras[last + 1].targetTexture == target)
            {
                ++last;
            }
            samples = SamplesFor(frame.quality, frame.cameras[last]);
        }
        SceneBuffer& scene = SceneBufferFor(tw, th, samples);
        glBindFramebuffer(GL_FRAMEBUFFER, samples > 1 ? scene.msFbo : scene.fbo);
        RenderCamera(frame, camera, tw, th, samples > 1);
        const bool lastOfTarget =
            i + 1 == frame.cameras.size() || frame.cameras[i + 1].targetTexture != target;
        if (lastOfTarget)
        {
            Rect region = frame.cameras[groupStart].PixelRect(tw, th);
            for (std::size_t j = groupStart + 1; j <= i; ++j)
            {
                const Rect r = frame.cameras[j].PixelRect(tw, th);
                region = Rect::MinMax(std::min(region.XMin(), r.XMin()), std::min(region.YMin(), r.YMin()),
                                      std::max(region.XMax(), r.XMax()), std::max(region.YMax(), r.YMax()));
            }
            Composite(camera, scene, TargetFbo(target), tw, th, region);
            groupStart = i + 1;
        }
    }
    if (frame.ui && m_ui)
    {
        // After every camera and post effect, at the window's full resolution.
        m_ui->Draw(
            *frame.ui, [this](const RenderTexture* t) { return TargetFbo(t); },
            [](const RenderTexture* t)
            {
                const auto* gpu = static_cast<const GLTexture*>(t->Gpu().Get());
                return gpu ? gpu->texture : 0u;
            },
            m_stats);
    }
    DrawOverlay(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderBackend::DrawOverlay(const RenderFrame& frame)
{
    m_stats.overlayTexts = frame.overlayTexts;
    m_stats.overlayRects = frame.overlayRects;
    if (frame.overlay.empty() || !frame.font || m_overlayFailed)
    {
        return;
    }
    if (m_overlayProgram == 0)
    {
        m_overlayProgram =
            LinkProgram({GLShaderSources::OVERLAY_VERTEX}, {GLShaderSources::OVERLAY_FRAGMENT}, "Overlay");
        if (m_overlayProgram == 0)
        {
            m_overlayFailed = true;
            return;
        }
        m_overlayScreenSize = glGetUniformLocation(m_overlayProgram, "u_screenSize");
        glUseProgram(m_overlayProgram);
        glUniform1i(glGetUniformLocation(m_overlayProgram, "u_atlas"), 0);
        glGenVertexArrays(1, &m_overlayVao);
        glGenBuffers(1, &m_overlayBuffer);
        glBindVertexArray(m_overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_overlayBuffer);
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        glBindVertexArray(0);
        glGenTextures(1, &m_atlasTexture);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
    const FontAtlas& font = *frame.font;
    if (m_atlasFont != &font || m_atlasVersion != font.Version())
    {
        // New glyphs: upload the atlas again (only while text not seen before appears). Without a
        // font, a covered 2x2 texture serves the rectangles.
        m_atlasFont = &font;
        m_atlasVersion = font.Version();
        static const std::uint8_t SOLID[4] = {255, 255, 255, 255};
        const bool empty = font.Pixels().empty();
        const int size = empty ? 2 : FontAtlas::SIZE;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE,
                     empty ? SOLID : font.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    m_overlayData.clear();
    for (const OverlayQuad& q : frame.overlay)
    {
        const float x0 = q.x, y0 = q.y, x1 = q.x + q.width, y1 = q.y + q.height;
        const float corners[4][4] = {
            {x0, y0, q.u0, q.v0}, {x1, y0, q.u1, q.v0}, {x1, y1, q.u1, q.v1}, {x0, y1, q.u0, q.v1}};
        for (const int c : {0, 1, 2, 0, 2, 3})
        {
            const float vertex[8] = {corners[c][0], corners[c][1], corners[c][2], corners[c][3],
                                     q.color.r,     q.color.g,     q.color.b,     q.color.a};
            m_overlayData.insert(m_overlayData.end(), vertex, vertex + 8);
        }
    }
    UploadInstances(m_overlayBuffer, m_overlayData, m_overlayCapacity);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_overlayProgram);
    m_currentLit = nullptr;
    glUniform2f(m_overlayScreenSize, static_cast<float>(frame.screenWidth),
                static_cast<float>(frame.screenHeight));
    glBindVertexArray(m_overlayVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.overlay.size() * 6));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++m_stats.drawCalls;
    m_stats.overlayQuads = static_cast<int>(frame.overlay.size());
}

bool GLRenderBackend::ReadPixels(const RenderTexture* target, PixelBuffer& out)
{
    int w = 0, h = 0;
    GLuint fbo = 0;
    if (target)
    {
        if (!target->Gpu().Get())
        {
            return false;
        }
        fbo = TargetFbo(target);
        w = target->Width();
        h = target->Height();
    }
    else
    {
        w = m_screenWidth;
        h = m_screenHeight;
    }
    if (w <= 0 || h <= 0)
    {
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (fbo == 0)
    {
        glReadBuffer(GL_BACK);
    }
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up; images top-down.
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> row(stride);
    for (int y = 0; y < h / 2; ++y)
    {
        std::uint8_t* a = out.rgba.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = out.rgba.data() + static_cast<std::size_t>(h - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return true;
}

} // namespace tw
