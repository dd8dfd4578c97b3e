/*
 * Creates the GL objects behind meshes, textures and render targets on first use and keeps each in
 * its asset's Gpu() slot, along with the asset version it was built from. A differing version
 * means the asset changed, and the object is built anew. Assets can outlive this class, so the
 * cached objects share the m_alive flag and touch GL only while it is true. Per-instance data
 * takes another path: UploadInstances fills one shared buffer, and DrawInstances then draws slices
 * of it.
 */
#include "platform/render/GLResources.h"

#include "platform/render/GpuResource.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/RenderPlan.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TextureMips.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <utility>

namespace tw
{
namespace
{

// GPU data of a mesh: vertex array, vertex and index buffers.
class GLMesh final : public GpuResource
{
public:
    GLMesh(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}
    ~GLMesh() override
    {
        // Once the flag is false the names are simply dropped. Names still at 0 are fine too, as
        // GL ignores them when deleting.
        if (*m_alive)
        {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }
    GLuint vao = 0, vbo = 0, ibo = 0;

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
            // Only render targets have a framebuffer; for plain textures this stays 0.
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

} // namespace

GLResources::GLResources()
{
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_instanceBuffer);
    // Stands in wherever a texture is missing or unusable, since multiplying by white changes
    // nothing.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and with only level 0 the texture would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_quad = MeshFactory::Quad();
    m_sphereSquare = std::make_shared<Mesh>();
    // Has no normals or UVs, so MeshVao fills those with zeros.
    m_sphereSquare->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    m_sphereSquare->SetIndices({0, 1, 2, 0, 2, 3});
}

GLResources::~GLResources()
{
    // The built-in meshes still hold GPU data; the assets' slots outlive us and must not touch GL.
    m_quad.reset();
    // Both meshes are let go while the flag is still true; after it turns false their buffers
    // would no longer be deleted.
    m_sphereSquare.reset();
    *m_alive = false;
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteBuffers(1, &m_instanceBuffer);
    glDeleteTextures(1, &m_whiteTexture);
}

// Returns the vertex array without leaving it bound: a hit binds nothing and a build ends with 0
// bound, so callers bind the result themselves.
unsigned GLResources::MeshVao(const Mesh& mesh)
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
    // Eight floats per vertex: position at 0, normal at 3, UV at 6. Starting from zeros covers
    // meshes whose normals or UVs are absent or shorter than the positions.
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
    // The index buffer binding is part of the vertex array, so it is made while that is bound and
    // is not undone before the array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // Instance attributes come from the shared instance buffer; their offsets are set per batch.
    for (GLuint a = 3; a < 3 + INSTANCE_ATTRIBUTES; ++a)
    {
        // A divisor of 1 moves these on once per instance instead of once per vertex. They have no
        // pointers yet, so whoever draws must set them first.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // Read before the move below, which leaves fresh empty.
    const GLuint vao = fresh->vao;
    mesh.Gpu().Set(std::move(fresh), mesh.Version());
    return vao;
}

// Leaves the given unit active. A null texture binds white, so a shader that samples anyway gets a
// defined value.
void GLResources::BindTexture(const Texture* texture, int unit)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!texture)
    {
        glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
        return;
    }
    if (texture->IsRenderTexture())
    {
        // May have to create the target, which binds a texture of its own, so the wanted one is
        // bound only after this.
        const GLuint id = TargetTexture(static_cast<const RenderTexture&>(*texture));
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, id);
        return;
    }
    auto* gl = static_cast<GLTexture*>(texture->Gpu().Get());
    if (!gl || texture->Gpu().Version() != texture->Version())
    {
        const std::vector<std::uint8_t>& rgba = texture->Pixels();
        // The pixels must be exactly four bytes each: 64 by 32 needs 8192. Otherwise white is
        // bound and nothing is stored in the slot, so the next bind checks again.
        if (texture->Width() == 0 || texture->Height() == 0 ||
            rgba.size() != static_cast<std::size_t>(texture->Width()) * texture->Height() * 4)
        {
            glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
            return;
        }
        auto fresh = std::make_unique<GLTexture>(m_alive);
        glGenTextures(1, &fresh->texture);
        glBindTexture(GL_TEXTURE_2D, fresh->texture);
        // The sRGB format makes sampling return linear colour.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        const bool mip = texture->Filter() == TextureFilter::Trilinear;
        if (mip)
        {
            // The chain is built here rather than by glGenerateMipmap, which costs a software
            // rasteriser a shader compile on every launch.
            MipLevel above{texture->Width(), texture->Height(), {}};
            const std::uint8_t* pixels = rgba.data();
            // Goes on until both sides are 1, because GL treats a mipmapped texture with a missing
            // level as incomplete. An 8 by 2 texture needs 4 by 1, 2 by 1 and 1 by 1.
            for (GLint index = 1; above.width > 1 || above.height > 1; ++index)
            {
                MipLevel level = HalfSizeSrgb(pixels, above.width, above.height);
                glTexImage2D(GL_TEXTURE_2D, index, GL_SRGB8_ALPHA8, level.width, level.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, level.rgba.data());
                // Moving the level into above keeps its pixels alive as the source of the next,
                // smaller one.
                above = std::move(level);
                pixels = above.rgba.data();
            }
        }
        // Comes after the last use of rgba and of pixels, which may point into it.
        texture->Uploaded();
        const GLint mag = texture->Filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        // The mipmap filter is set only when the chain was built above; other textures have level
        // 0 alone.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        const GLint wrap = texture->Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // The slot takes ownership on the next line, so the plain pointer for the bind below is
        // taken first.
        gl = fresh.get();
        texture->Gpu().Set(std::move(fresh), texture->Version());
    }
    glBindTexture(GL_TEXTURE_2D, gl->texture);
}

unsigned GLResources::TargetTexture(const RenderTexture& target)
{
    // Creates or refreshes the target, so the slot is filled when it is read below.
    TargetFbo(&target);
    return static_cast<GLTexture*>(target.Gpu().Get())->texture;
}

// Null means the window, whose framebuffer is 0. A build puts the framebuffer binding back but
// leaves the new texture bound on the active unit.
unsigned GLResources::TargetFbo(const RenderTexture* target)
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
    // A target can be built in the middle of a pass, when a material samples it, so the
    // framebuffer being drawn to is saved and bound again at the end.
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
    // New texture storage has undefined contents. The scissor is lifted for the clear so that the
    // whole target starts opaque black, then restored if it was on.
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

// The capacity is in bytes and belongs to the caller, who keeps one per buffer between calls.
void GLResources::Upload(unsigned buffer, const std::vector<float>& data, std::size_t& capacity)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t bytes = data.size() * sizeof(float);
    if (bytes > capacity)
    {
        // At least doubles, so slow growth seldom reallocates: from 1000 bytes, a need of 1200
        // gives 2000 and a need of 5000 gives 5000.
        capacity = std::max(bytes, capacity * 2);
    }
    // Fresh storage on every call lets the driver keep the old block for draws still reading it,
    // instead of making the upload wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
    {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
    }
}

} // namespace tw

namespace tw
{

// Replaces the buffer's whole contents, so instances to be drawn from one upload must all be in
// the one vector.
void GLResources::UploadInstances(const std::vector<float>& instances)
{
    Upload(m_instanceBuffer, instances, m_instanceCapacity);
}

// Draws count instances starting at firstInstance of the last UploadInstances. Returns the index
// count of a single copy of the mesh, not multiplied by count.
int GLResources::DrawInstances(const Mesh& mesh, int firstInstance, int count)
{
    constexpr GLsizei STRIDE = RenderPlan::INSTANCE_FLOATS * sizeof(float);
    // The pointers set below are stored in the bound vertex array. They are set again for each
    // draw because the slice changes, and because the particle pass repoints 3 and 4 on the quad.
    glBindVertexArray(MeshVao(mesh));
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * STRIDE;
    for (GLuint a = 0; a < INSTANCE_ATTRIBUTES; ++a)
    {
        // Each attribute is four floats, so a = 2 feeds location 5 from 32 bytes past the start of
        // the instance.
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, STRIDE,
                              reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
    }
    const auto indexCount = static_cast<GLsizei>(mesh.Indices().size());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
    return indexCount;
}

} // namespace tw
