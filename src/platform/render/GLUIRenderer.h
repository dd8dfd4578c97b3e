#pragma once

#include "platform/render/GLLazyProgram.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/UIDrawData.h"

#include <functional>
#include <memory>
#include <vector>

namespace tw
{

class RenderTexture;
class Texture;

// Draws the UI's batches (UIDrawData) with one program: every vertex says how it is coloured
// (solid, sprite, glyph, rounded-rectangle or capsule distance field, missing-sprite checker) and
// carries its clip rectangle, so neither a clip nor a change of mode breaks a batch. Two textures
// stay bound: the RGBA sprite atlas (or a batch's own texture) and the single-channel glyph atlas,
// uploaded again only when its version changes, and only as far down as glyphs fill it. One draw call per
// batch. Blends straight sRGB over what the cameras left (or into a render texture). Needs the GL context
// current for its whole life; the render backend owns it.
class GLUIRenderer
{
public:
    // The framebuffer of a render texture target, and the GL texture of a render texture used as
    // an image's texture (the backend knows both); 0 when there is none.
    using FramebufferOf = std::function<unsigned(const RenderTexture*)>;
    using TextureOf = std::function<unsigned(const RenderTexture*)>;

    // Null, with the compile log as an error, when the shader does not build.
    static std::unique_ptr<GLUIRenderer> Create();
    ~GLUIRenderer();
    GLUIRenderer(const GLUIRenderer&) = delete;
    GLUIRenderer& operator=(const GLUIRenderer&) = delete;

    void Draw(const UIDrawData& ui, const FramebufferOf& framebufferOf, const TextureOf& textureOf,
              RenderStats& stats);

private:
    struct CachedTexture
    {
        const Texture* texture = nullptr;
        std::uint64_t textureId = 0;
        std::uint32_t version = 0;
        unsigned id = 0;
        std::uint64_t lastUse = 0;
    };

    GLUIRenderer() = default;
    bool Initialize();
    unsigned TextureFor(const Texture* texture, const TextureOf& textureOf);
    void UploadGlyphs(const UIGlyphAtlasView& glyphs);
    // How many of the atlas's rows, from the first, hold anything but zeros.
    static int RowsInUse(const UIGlyphAtlasView& glyphs);

    GLLazyProgram m_program;
    static constexpr int GLYPH_ROW_STEP = 128; // the uploaded rows grow in steps of this many
    int m_targetSize = -1, m_glyphDistance = -1, m_glyphRowScaleUniform = -1;
    unsigned m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::size_t m_vboCapacity = 0, m_iboCapacity = 0;
    unsigned m_glyphTexture = 0, m_whiteTexture = 0;
    std::uint32_t m_glyphVersion = 0;
    const std::uint8_t* m_glyphPixels = nullptr;
    int m_glyphRows = 0;
    float m_glyphRowScale = 1.0f;
    std::vector<CachedTexture> m_textures;
    std::uint64_t m_useCounter = 0;
};

} // namespace tw
