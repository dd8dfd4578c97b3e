#pragma once

#include <cstdint>
#include <span>

namespace tw
{

class RenderTexture;
class Texture;

// How the UI shader colours a vertex's pixels. Every mode shares one program and one vertex
// format, so a change of mode never breaks a batch.
enum class UIVertexMode : std::uint8_t
{
    Solid,       // the vertex colour
    Sprite,      // the sprite atlas (or the batch's texture) at (u, v), tinted
    Glyph,       // the glyph atlas's coverage (or distance) at (u, v), tinted
    RoundedRect, // (u, v): pixels from the shape's centre; p = half width, half height, corner radius,
                 // border width (0: filled); antialiased by its distance field
    Capsule,     // (u, v): pixels along and across a segment from its start; p0 = segment length,
                 // p1 = half the line width; round caps and joins
    Checker,     // the magenta checker that stands in for a missing sprite; (u, v) in pixels
    NumModes
};

// One UI vertex in target pixels from the bottom-left (the screen, or a render texture), with
// the clip rectangle (same pixels) outside which the fragment is dropped, antialiased on its
// edges. Colours are sRGB bytes, not premultiplied.
struct UIVertex
{
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float clipMinX = -1e9f, clipMinY = -1e9f, clipMaxX = 1e9f, clipMaxY = 1e9f;
    float p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    float mode = 0; // UIVertexMode
};

// A run of triangles drawn with one call: the same target and the same texture in the sprite
// slot (null: the UI sprite atlas).
struct UIBatch
{
    const RenderTexture* target = nullptr; // null: the screen
    int targetWidth = 0, targetHeight = 0;
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clearTarget = false; // clear the render texture to transparent before this batch
};

// The single-channel glyph atlas texts sample: coverage bytes, or a distance field whose edge is
// at 128 and spans `distanceRange` texels each side. Rows from the top.
struct UIGlyphAtlasView
{
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    std::uint32_t version = 0;
    bool distanceField = false;
    float distanceRange = 0.0f;
};

// Everything the backend needs to draw the UI of one frame, after the cameras and their post
// effects, at the full window resolution. Spans stay valid until the next UI frame is built.
struct UIDrawData
{
    std::span<const UIVertex> vertices;
    std::span<const std::uint32_t> indices;
    std::span<const UIBatch> batches;
    const Texture* spriteAtlas = nullptr; // null: sprites read as white
    UIGlyphAtlasView glyphs;
};

} // namespace tw
