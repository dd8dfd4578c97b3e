#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/UIDrawData.h"

#include <cstdint>
#include <vector>

namespace tw
{

class RenderTexture;
class Texture;

// Collects one frame's UI geometry into a single vertex and index stream, split into batches
// only where the target or the texture changes. Graphics add their shapes in their rectangle's
// local units; the builder carries them to target pixels by the element's local-to-world matrix
// (set by the UI system before each graphic), multiplies in the group alpha and stamps the
// clip rectangle. Geometry wholly outside the clip is dropped. Keeps its capacity between
// frames, so a frame like the last one allocates nothing. Main thread only.
class UIMeshBuilder
{
public:
    UIMeshBuilder();

    void Clear();
    // Starts a batch when the target changes.
    void SetTarget(const RenderTexture* target, int width, int height, bool clearTarget);
    // The texture of the sprite slot for what follows (null: the UI sprite atlas).
    void SetTexture(const Texture* texture);
    void SetTransform(const Matrix4x4& localToWorld);
    void SetClip(const Rect& clip) { m_clip = clip; }
    void ClearClip();
    void SetAlpha(float alpha) { m_alpha = alpha; }
    float Alpha() const { return m_alpha; }
    // Target pixels per local unit (the transform's mean scale), for sizes in pixels.
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector2 ToTarget(Vector2 local) const;

    // A rectangle in local units with uv (or shape coordinates) at its corners.
    void AddQuad(const Rect& local, Vector2 uvMin, Vector2 uvMax, const Color& color, UIVertexMode mode);
    // Corners given separately (for rotated glyph runs or sliced cells): bottom-left, top-left,
    // top-right, bottom-right.
    void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color, UIVertexMode mode);
    // A rounded rectangle (corner radius and border width in local units; border 0: filled),
    // antialiased over one pixel.
    void AddRoundedRect(const Rect& local, float cornerRadius, float borderWidth, const Color& color);
    // A line from a to b (local units) with round ends, antialiased.
    void AddCapsule(Vector2 a, Vector2 b, float width, const Color& color);
    // The missing-sprite placeholder over the rectangle.
    void AddPlaceholder(const Rect& local);

    // Low-level: a vertex at a local point, and a triangle of vertex indices.
    std::uint32_t AddVertex(Vector2 local, Vector2 uv, const Color& color, UIVertexMode mode, float p0 = 0,
                            float p1 = 0, float p2 = 0, float p3 = 0);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // True when a local rectangle can show inside the clip (used to skip hidden work).
    bool Visible(const Rect& local) const;

    void Finish();
    UIDrawData Data(const Texture* spriteAtlas, const UIGlyphAtlasView& glyphs) const;
    const std::vector<UIBatch>& Batches() const { return m_batches; }
    std::size_t VertexCount() const { return m_vertices.size(); }

private:
    void StampVertex(UIVertex& v, Vector2 target, Vector2 uv, const Color& color, UIVertexMode mode) const;
    void CloseBatch();
    void OpenBatch();

    std::vector<UIVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<UIBatch> m_batches;
    UIBatch m_current;
    bool m_open = false;
    float m_a = 1, m_b = 0, m_c = 0, m_d = 1, m_tx = 0, m_ty = 0; // x' = a x + c y + tx, y' = b x + d y + ty
    float m_pixelsPerUnit = 1.0f;
    Rect m_clip;
    bool m_clipped = false;
    float m_alpha = 1.0f;
};

} // namespace tw
