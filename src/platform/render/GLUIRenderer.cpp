/*
 * Draws a frame's UI from one vertex and one index buffer with a single program, switching only
 * framebuffer and texture between batches. Create builds the program, vertex layout and two 1x1
 * stand-by textures; Draw then streams the geometry, refreshes the glyph atlas on texture unit 1
 * and walks the batches in order. Ordinary textures pass through a small least-recently-used cache
 * of GL textures, while render textures are resolved by the caller's callbacks and never cached.
 * Draw sets the blend, depth and cull state it needs and puts back only part of it at the end.
 */
#include "platform/render/GLUIRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/GLLazyProgram.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>

namespace tw
{
namespace
{

// Beyond this many ordinary textures the least recently used slot is overwritten, so a frame that
// cycles through more of them uploads again and again.
constexpr std::size_t MAX_CACHED_TEXTURES = 16;

// Positions are in target pixels: x = 960 on a 1920 wide target becomes 0 in clip space, and y = 0
// is GL's bottom edge. Clip, params and mode are flat, so a triangle takes them from one vertex
// and its three vertices should agree on them.
const char* const UI_VERTEX = R"(precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_clip;
layout(location = 4) in vec4 a_params;
layout(location = 5) in float a_mode;
uniform vec2 u_targetSize;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_clip;
flat out vec4 v_params;
flat out float v_mode;
void main()
{
    v_uv = a_uv;
    v_color = a_color;
    v_clip = a_clip;
    v_params = a_params;
    v_mode = a_mode;
    gl_Position = vec4(a_position / u_targetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes as UIVertexMode numbers them. Distances are in target pixels, so every edge is
// antialiased over one pixel whatever the scale.
const char* const UI_FRAGMENT = R"(precision highp float;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_clip;
flat in vec4 v_params;
flat in float v_mode;
uniform sampler2D u_sprites;
uniform sampler2D u_glyphs;
uniform float u_glyphDistance;
uniform float u_glyphRowScale; // the atlas's rows over the rows uploaded
layout(location = 0) out vec4 o_color;
void main()
{
    vec2 p = gl_FragCoord.xy;
    float clip = clamp(min(min(p.x - v_clip.x, v_clip.z - p.x), min(p.y - v_clip.y, v_clip.w - p.y)) + 0.5, 0.0, 1.0);
    int mode = int(v_mode + 0.5);
    vec4 c = v_color;
    if (mode == 1)
    {
        c *= texture(u_sprites, v_uv);
    }
    else if (mode == 2)
    {
        float s = texture(u_glyphs, vec2(v_uv.x, v_uv.y * u_glyphRowScale)).r;
        if (u_glyphDistance > 0.5)
        {
            // The edge at 0.5, softened over about a pixel whatever the scale.
            float w = max(0.7 * fwidth(s), 1.0 / 255.0);
            s = smoothstep(0.5 - w, 0.5 + w, s);
        }
        c.a *= s;
    }
    else if (mode == 3)
    {
        vec2 q = abs(v_uv) - (v_params.xy - vec2(v_params.z));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_params.z;
        if (v_params.w > 0.0)
        {
            d = abs(d + v_params.w * 0.5) - v_params.w * 0.5;
        }
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    else if (mode == 4)
    {
        float along = clamp(v_uv.x, 0.0, v_params.x);
        float d = length(vec2(v_uv.x - along, v_uv.y)) - v_params.y;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    else if (mode == 5)
    {
        vec2 cell = floor(v_uv / 8.0);
        float odd = mod(cell.x + cell.y, 2.0);
        c = mix(vec4(1.0, 0.0, 1.0, 1.0), vec4(0.12, 0.0, 0.12, 1.0), odd);
    }
    c.a *= clip;
    o_color = c;
}
)";

} // namespace

// When Initialize fails, the destructor still runs with every GL name at 0, which the glDelete
// calls ignore.
std::unique_ptr<GLUIRenderer> GLUIRenderer::Create()
{
    std::unique_ptr<GLUIRenderer> renderer(new GLUIRenderer());
    if (!renderer->Initialize())
    {
        return nullptr;
    }
    return renderer;
}

bool GLUIRenderer::Initialize()
{
    // The locations and the two sampler units belong to the linked program, so they are fetched in
    // the callback. glUniform1i writes to the program in use, so the callback has to run with this
    // one bound. Unit 0 holds sprites and unit 1 glyphs, matching the units Draw and UploadGlyphs
    // select.
    const bool linked = m_program.Ensure({UI_VERTEX}, {UI_FRAGMENT}, "UI",
                                         [this](unsigned)
                                         {
                                             m_targetSize = m_program.Uniform("u_targetSize");
                                             m_glyphDistance = m_program.Uniform("u_glyphDistance");
                                             m_glyphRowScaleUniform = m_program.Uniform("u_glyphRowScale");
                                             glUniform1i(m_program.Uniform("u_sprites"), 0);
                                             glUniform1i(m_program.Uniform("u_glyphs"), 1);
                                         });
    if (!linked)
    {
        return false;
    }
    glUseProgram(0);

    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    // The vertex array records the index buffer binding and, at each glVertexAttribPointer, the
    // vertex buffer bound then. Both buffers must therefore be bound before the attributes are
    // described, and Draw needs only the vertex array to get the layout back.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    constexpr GLsizei stride = sizeof(UIVertex);
    auto at = [](std::size_t offset)
    {
        return reinterpret_cast<const void*>(offset);
    };
    // The attribute numbers must match the layout locations in UI_VERTEX, and the offsets follow
    // UIVertex, so a change to either has to be made in both.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, u)));
    glEnableVertexAttribArray(2);
    // Four normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UIVertex, r)));
    glEnableVertexAttribArray(3);
    // The clip rectangle is compared with gl_FragCoord, so it is in target pixels too. A pixel
    // centre 0.5 inside an edge gets 0.5 + 0.5 = 1, full coverage; one 0.5 outside gets 0.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, clipMinX)));
    glEnableVertexAttribArray(4);
    // The meaning depends on the mode. Mode 3 reads half extents, corner radius and border width;
    // mode 4 reads the segment's length and its radius. With a border of 2, a distance of -1 stays
    // at |-1 + 1| - 1 = -1 and is drawn, while -5 becomes |-5 + 1| - 1 = 3 and is left hollow.
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, p0)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, mode)));
    glBindVertexArray(0);

    // White leaves the vertex colour unchanged when multiplied, so an image with no usable texture
    // draws as a plain coloured shape.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete; hence an explicit filter on every texture here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &m_glyphTexture);
    glBindTexture(GL_TEXTURE_2D, m_glyphTexture);
    // One fully covered texel stands in until the first atlas arrives, so the glyph sampler has a
    // complete texture from the start.
    const unsigned char covered = 255;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &covered);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_textures.reserve(MAX_CACHED_TEXTURES);
    return true;
}

GLUIRenderer::~GLUIRenderer()
{
    // Only names generated here are deleted. A render texture's name comes from the callback and
    // stays with its owner.
    for (const CachedTexture& t : m_textures)
    {
        glDeleteTextures(1, &t.id);
    }
    glDeleteTextures(1, &m_whiteTexture);
    glDeleteTextures(1, &m_glyphTexture);
    glDeleteBuffers(1, &m_vbo);
    glDeleteBuffers(1, &m_ibo);
    glDeleteVertexArrays(1, &m_vao);
}

// Returns the GL texture to sample for a UI texture, uploading it first if the cached copy is out
// of date. The upload path binds to the active unit, so the caller must select unit 0 beforehand
// or the glyph atlas would lose its place.
unsigned GLUIRenderer::TextureFor(const Texture* texture, const TextureOf& textureOf)
{
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
    {
        return m_whiteTexture;
    }
    if (texture->IsRenderTexture())
    {
        const unsigned id = textureOf(static_cast<const RenderTexture*>(texture));
        return id != 0 ? id : m_whiteTexture;
    }
    // Acts as a clock for the cache: the slot with the smallest lastUse is the one unused for
    // longest.
    ++m_useCounter;
    CachedTexture* slot = nullptr;
    for (CachedTexture& t : m_textures)
    {
        if (t.texture == texture)
        {
            slot = &t;
            break;
        }
    }
    if (!slot)
    {
        if (m_textures.size() < MAX_CACHED_TEXTURES)
        {
            slot = &m_textures.emplace_back();
            glGenTextures(1, &slot->id);
        }
        else
        {
            // The evicted slot keeps its GL name and only its contents are replaced. Draws already
            // issued with the old image are unaffected, since GL carries out commands in order.
            slot = &*std::min_element(m_textures.begin(), m_textures.end(),
                                      [](const CachedTexture& a, const CachedTexture& b)
                                      { return a.lastUse < b.lastUse; });
        }
        slot->texture = texture;
        slot->version = 0;
    }
    slot->lastUse = m_useCounter;
    glBindTexture(GL_TEXTURE_2D, slot->id);
    // The address finds the slot, but id and version decide whether its contents still apply. A
    // new texture that lands at a destroyed one's address is told apart by a differing id.
    if (slot->version != texture->Version() || slot->textureId != texture->Id())
    {
        // Recorded before the pixels are checked, so a texture without usable pixels is not tried
        // again until its id or version changes.
        slot->version = texture->Version();
        slot->textureId = texture->Id();
        const std::vector<std::uint8_t>& pixels = texture->Pixels();
        // Guards glTexImage2D against reading past the end of the pixels. The cast comes first so
        // the product is not computed in int: 30000 * 30000 * 4 is 3,600,000,000, too large for
        // one.
        if (pixels.size() == static_cast<std::size_t>(texture->Width()) * texture->Height() * 4)
        {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data());
            // glTexImage2D has copied the pixels by the time it returns, so Uploaded must come
            // after it, and the reference is not read again.
            texture->Uploaded();
        }
        else
        {
            // Its pixels could not be had again (logged): it draws as nothing.
            const std::uint8_t clear[4] = {0, 0, 0, 0};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        }
        // Filter and wrap are applied only along with an upload, so a change to them reaches GL
        // with a new version or id.
        const bool point = texture->Filter() == TextureFilter::Point;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = texture->Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return slot->id;
}

// Scans upwards from the last row and stops at the first with a nonzero byte, so blank rows
// between glyphs count as used. If row index 9 is the last with content the result is 10; an empty
// atlas gives 0. The pixels must not be null, which UploadGlyphs checks.
int GLUIRenderer::RowsInUse(const UIGlyphAtlasView& glyphs)
{
    const auto width = static_cast<std::size_t>(glyphs.width);
    for (int row = glyphs.height; row > 0; --row)
    {
        const std::uint8_t* begin = glyphs.pixels + static_cast<std::size_t>(row - 1) * width;
        if (std::any_of(begin, begin + width, [](std::uint8_t v) { return v != 0; }))
        {
            return row;
        }
    }
    return 0;
}

void GLUIRenderer::UploadGlyphs(const UIGlyphAtlasView& glyphs)
{
    glActiveTexture(GL_TEXTURE1);
    // Bound even when nothing is uploaded, because other drawing may have changed unit 1 since the
    // last call.
    glBindTexture(GL_TEXTURE_2D, m_glyphTexture);
    // The stored pointer starts null, so the first usable atlas is uploaded whatever its version.
    if (glyphs.pixels && glyphs.width > 0 && glyphs.height > 0 &&
        (glyphs.version != m_glyphVersion || glyphs.pixels != m_glyphPixels))
    {
        m_glyphVersion = glyphs.version;
        m_glyphPixels = glyphs.pixels;
        // Glyphs fill the atlas from its first row on, and most of it stays empty (a language with
        // a small alphabet seldom needs an eighth): only the rows up to the last one in use go to
        // the GPU, and a blank row after them, so that sampling below them (clamped to the edge)
        // still reads the zeros it would have read.
        m_glyphRows = std::min(glyphs.height, (RowsInUse(glyphs) + 1 + GLYPH_ROW_STEP - 1) / GLYPH_ROW_STEP *
                                                  GLYPH_ROW_STEP);
        // With steps of 128, 100 used rows upload 128, 127 also upload 128, and 128 upload 256
        // because of the extra blank row; the atlas height caps all of these.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, glyphs.width, m_glyphRows, 0, GL_RED, GL_UNSIGNED_BYTE,
                     glyphs.pixels);
        // Glyph coordinates are relative to the full atlas, so the shader stretches v to the
        // shorter texture. For 1024 rows with 128 uploaded the scale is 8: v = 0.05 becomes 0.4,
        // and both mean row 51.2.
        m_glyphRowScale = static_cast<float>(glyphs.height) / static_cast<float>(m_glyphRows);
    }
    // TextureFor and Draw's texture binds expect unit 0 to be active.
    glActiveTexture(GL_TEXTURE0);
}

void GLUIRenderer::Draw(const UIDrawData& ui, const FramebufferOf& framebufferOf, const TextureOf& textureOf,
                        RenderStats& stats)
{
    // The two UI counts describe this call alone, whereas drawCalls below adds to what the frame
    // has already counted.
    stats.uiDrawCalls = 0;
    stats.uiVertices = static_cast<int>(ui.vertices.size());
    if (ui.batches.empty() || ui.vertices.empty())
    {
        return;
    }
    // The element buffer target belongs to the bound vertex array, so this must precede the index
    // upload below.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const std::size_t vertexBytes = ui.vertices.size_bytes();
    if (vertexBytes > m_vboCapacity)
    {
        // Grows to at least double and never shrinks: from 8000 bytes, a need of 10000 allocates
        // 16000 and a need of 20000 allocates 20000.
        m_vboCapacity = std::max(vertexBytes, m_vboCapacity * 2);
    }
    // Orphan the old storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), ui.vertices.data());
    const std::size_t indexBytes = ui.indices.size_bytes();
    if (indexBytes > m_iboCapacity)
    {
        m_iboCapacity = std::max(indexBytes, m_iboCapacity * 2);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iboCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), ui.indices.data());

    glUseProgram(m_program.Id());
    glUniform1f(m_glyphDistance, ui.glyphs.distanceField ? 1.0f : 0.0f);
    // Has to run before the row scale is set, since an upload changes m_glyphRowScale.
    UploadGlyphs(ui.glyphs);
    glUniform1f(m_glyphRowScaleUniform, m_glyphRowScale);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a render texture gathers true coverage: 0.5 over an empty
    // target stores 0.5, and another 0.5 over that gives 0.75. With the colour factors the first
    // would store only 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Null is a meaningful value for both, the default framebuffer or no texture, so separate
    // flags record whether anything has been bound yet.
    const RenderTexture* boundTarget = nullptr;
    bool targetBound = false;
    const Texture* boundTexture = nullptr;
    bool textureBound = false;
    for (const UIBatch& batch : ui.batches)
    {
        if (batch.indexCount == 0 || batch.targetWidth <= 0 || batch.targetHeight <= 0)
        {
            continue;
        }
        if (!targetBound || batch.target != boundTarget)
        {
            const unsigned fbo = batch.target ? framebufferOf(batch.target) : 0;
            if (batch.target && fbo == 0)
            {
                // Framebuffer 0 is the window's, so drawing on would put the batch on screen. The
                // recorded target stays as it was, still matching what is bound.
                continue;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            // Viewport and size are set only when the target changes, so consecutive batches for
            // one target must state the same size.
            glViewport(0, 0, batch.targetWidth, batch.targetHeight);
            glUniform2f(m_targetSize, static_cast<float>(batch.targetWidth),
                        static_cast<float>(batch.targetHeight));
            boundTarget = batch.target;
            targetBound = true;
        }
        if (batch.clearTarget)
        {
            // Transparent black lets the finished render texture be laid over other content. The
            // scissor test is off by now, so the whole target is cleared.
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const Texture* texture = batch.texture ? batch.texture : ui.spriteAtlas;
        if (!textureBound || texture != boundTexture)
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(texture, textureOf));
            boundTexture = texture;
            textureBound = true;
        }
        // The offset is in bytes, with 4 per 32-bit index: firstIndex 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) * 4));
        ++stats.uiDrawCalls;
        ++stats.drawCalls;
    }
    // Unbinding keeps later index buffer binds from altering this vertex array. Depth writes must
    // come back on, because a depth clear is ignored while they are masked; depth test and culling
    // stay off for the next pass to set.
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace tw
