/*
 * Draws the frame's overlay quads, text and rectangles alike, straight onto the default
 * framebuffer in one draw call. Render copies the frame's counts into the stats, builds the
 * program and GL objects on first use, refreshes the glyph texture when the font or its version
 * changes, then expands the quads into vertices, uploads them and draws. m_data is refilled on
 * each drawing call but keeps its memory. Depth test, scissor test and culling are left off
 * afterwards.
 */
#include "platform/render/GLOverlayPass.h"

#include "platform/render/FontAtlas.h"
#include "platform/render/GLResources.h"
#include "platform/render/GLShaderSources.h"
#include "platform/render/RenderFrame.h"

#include <epoxy/gl.h>

namespace tw
{

GLOverlayPass::~GLOverlayPass()
{
    // GL skips the name 0, so this also works when nothing was ever built.
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_buffer);
    glDeleteTextures(1, &m_atlas);
}

bool GLOverlayPass::Render(const RenderFrame& frame, RenderStats& stats)
{
    stats.overlayTexts = frame.overlayTexts;
    stats.overlayRects = frame.overlayRects;
    if (frame.overlay.empty() || !frame.font)
    {
        return false;
    }
    const bool built =
        m_program.Ensure({GLShaderSources::OVERLAY_VERTEX}, {GLShaderSources::OVERLAY_FRAGMENT}, "Overlay",
                         [this](unsigned)
                         {
                             m_screenSize = m_program.Uniform("u_screenSize");
                             // Ensure calls this with the program in use, which setting a uniform
                             // requires.
                             glUniform1i(m_program.Uniform("u_atlas"), 0);
                             glGenVertexArrays(1, &m_vao);
                             glGenBuffers(1, &m_buffer);
                             glBindVertexArray(m_vao);
                             glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
                             // A vertex is 32 bytes: position at byte 0, texture coordinates at 8,
                             // colour at 16. The vertex array remembers m_buffer as the source of
                             // all three, so drawing needs only the vertex array bound.
                             constexpr GLsizei stride = 8 * sizeof(float);
                             glEnableVertexAttribArray(0);
                             glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
                             glEnableVertexAttribArray(1);
                             glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                                   reinterpret_cast<void*>(2 * sizeof(float)));
                             glEnableVertexAttribArray(2);
                             glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                                   reinterpret_cast<void*>(4 * sizeof(float)));
                             glBindVertexArray(0);
                             glGenTextures(1, &m_atlas);
                             // Room for 2048 quads of 6 vertices with 8 floats each, 98304 floats;
                             // more quads make the vector grow.
                             m_data.reserve(2048 * 6 * 8);
                         });
    if (!built)
    {
        return false;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_atlas);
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
        // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without
        // which the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    m_data.clear();
    for (const OverlayQuad& q : frame.overlay)
    {
        const float x0 = q.x, y0 = q.y, x1 = q.x + q.width, y1 = q.y + q.height;
        const float corners[4][4] = {
            {x0, y0, q.u0, q.v0}, {x1, y0, q.u1, q.v0}, {x1, y1, q.u1, q.v1}, {x0, y1, q.u0, q.v1}};
        // Corners run round the rectangle, so these indices form two triangles that share the
        // diagonal from corner 0 to corner 2.
        for (const int c : {0, 1, 2, 0, 2, 3})
        {
            const float vertex[8] = {corners[c][0], corners[c][1], corners[c][2], corners[c][3],
                                     q.color.r,     q.color.g,     q.color.b,     q.color.a};
            m_data.insert(m_data.end(), vertex, vertex + 8);
        }
    }
    GLResources::Upload(m_buffer, m_data, m_capacity);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly: 0.5 drawn over an opaque 1.0
    // gives 0.5 + 0.5 = 1.0, while the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_program.Id());
    glUniform2f(m_screenSize, static_cast<float>(frame.screenWidth), static_cast<float>(frame.screenHeight));
    glBindVertexArray(m_vao);
    // The count must match the loop above, which writes six vertices for each quad.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.overlay.size() * 6));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes go back on because a later depth clear would otherwise have no effect.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.overlayQuads = static_cast<int>(frame.overlay.size());
    return true;
}

} // namespace tw
