#pragma once

#include "platform/render/GLLazyProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw
{

class FontAtlas;
struct RenderFrame;
struct RenderStats;

// The screen overlay (text and rectangles) over the whole window at its full resolution, after
// every camera and its post effects, in one draw: quads in pixels from the top-left, tinted, with
// the font atlas's coverage as alpha. The atlas is uploaded again only when it gained glyphs.
// Needs the GL context current; must be destroyed before it.
class GLOverlayPass
{
public:
    GLOverlayPass() = default;
    ~GLOverlayPass();
    GLOverlayPass(const GLOverlayPass&) = delete;
    GLOverlayPass& operator=(const GLOverlayPass&) = delete;

    // Draws into the screen's framebuffer; true when it used its program.
    bool Render(const RenderFrame& frame, RenderStats& stats);

private:
    GLLazyProgram m_program;
    int m_screenSize = -1;
    unsigned m_vao = 0, m_buffer = 0, m_atlas = 0;
    std::size_t m_capacity = 0;
    std::uint32_t m_atlasVersion = 0;
    const FontAtlas* m_atlasFont = nullptr;
    std::vector<float> m_data;
};

} // namespace tw
