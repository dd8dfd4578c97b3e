/*
 * Turns rectangles, capsules and raw triangles into one vertex stream, one index stream and a list
 * of batches over them. AddVertex applies the current transform, alpha and clip, so these must be
 * set before a shape is added and may change freely within a batch. Target and texture belong to
 * the batch, so changing either closes the open one. A frame runs Clear, SetTarget, then state and
 * shapes, then Finish, and reads Data last.
 */
#include "platform/ui/UIMeshBuilder.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace tw
{
namespace
{

constexpr float NO_CLIP = 1e9f;

// Rounds to the nearest step and clamps what is out of range: 0.5 gives 127.5 and becomes 128,
// while 1.7 becomes 255.
std::uint8_t ToByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

} // namespace

UIMeshBuilder::UIMeshBuilder()
{
    m_vertices.reserve(16384);
    m_indices.reserve(24576);
    m_batches.reserve(32);
    ClearClip();
}

void UIMeshBuilder::Clear()
{
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_current = {};
    m_open = false;
    m_alpha = 1.0f;
    ClearClip();
}

void UIMeshBuilder::ClearClip()
{
    m_clip = Rect::MinMax(-NO_CLIP, -NO_CLIP, NO_CLIP, NO_CLIP);
    m_clipped = false;
}

void UIMeshBuilder::CloseBatch()
{
    // An empty batch is not pushed, so its clear flag stays set and passes to the next one.
    // SetTarget followed at once by SetTexture therefore still clears the target.
    if (m_open && m_current.indexCount > 0)
    {
        m_batches.push_back(m_current);
        // A cleared target is cleared once per frame, by its first batch.
        m_current.clearTarget = false;
    }
    m_current.firstIndex = static_cast<std::uint32_t>(m_indices.size());
    m_current.indexCount = 0;
}

void UIMeshBuilder::OpenBatch()
{
    m_current.firstIndex = static_cast<std::uint32_t>(m_indices.size());
    m_current.indexCount = 0;
    m_open = true;
}

void UIMeshBuilder::SetTarget(const RenderTexture* target, int width, int height, bool clearTarget)
{
    if (m_open && m_current.target == target && m_current.targetWidth == width &&
        m_current.targetHeight == height)
    {
        return;
    }
    CloseBatch();
    m_current.target = target;
    m_current.targetWidth = width;
    m_current.targetHeight = height;
    // A texture chosen for the previous target does not carry over, so SetTexture has to come
    // after SetTarget.
    m_current.texture = nullptr;
    m_current.clearTarget = target != nullptr && clearTarget;
    OpenBatch();
}

void UIMeshBuilder::SetTexture(const Texture* texture)
{
    if (m_open && m_current.texture == texture)
    {
        return;
    }
    CloseBatch();
    m_current.texture = texture;
    OpenBatch();
}

void UIMeshBuilder::SetTransform(const Matrix4x4& m)
{
    m_a = m.At(0, 0), m_b = m.At(1, 0);
    m_c = m.At(0, 1), m_d = m.At(1, 1);
    m_tx = m.At(0, 3), m_ty = m.At(1, 3);
    // The square root of the area scale: factors 2 and 8 give 4. The absolute value keeps a
    // mirrored transform positive.
    m_pixelsPerUnit = std::sqrt(std::fabs(m_a * m_d - m_b * m_c));
}

Vector2 UIMeshBuilder::ToTarget(Vector2 p) const
{
    return {m_a * p.x + m_c * p.y + m_tx, m_b * p.x + m_d * p.y + m_ty};
}

// Compares the bounding box of the four transformed corners with the target and the clip. A
// rotated rectangle is smaller than its box, so the answer can be true for something hidden.
// Touching edges count as visible.
bool UIMeshBuilder::Visible(const Rect& local) const
{
    const Vector2 c[4] = {ToTarget(local.Min()), ToTarget({local.x, local.YMax()}), ToTarget(local.Max()),
                          ToTarget({local.XMax(), local.y})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (int i = 1; i < 4; ++i)
    {
        x0 = std::min(x0, c[i].x), y0 = std::min(y0, c[i].y);
        x1 = std::max(x1, c[i].x), y1 = std::max(y1, c[i].y);
    }
    const float w = static_cast<float>(m_current.targetWidth), h = static_cast<float>(m_current.targetHeight);
    if (x1 < 0.0f || y1 < 0.0f || (w > 0.0f && x0 > w) || (h > 0.0f && y0 > h))
    {
        return false;
    }
    return x1 >= m_clip.XMin() && x0 <= m_clip.XMax() && y1 >= m_clip.YMin() && y0 <= m_clip.YMax();
}

void UIMeshBuilder::StampVertex(UIVertex& v, Vector2 target, Vector2 uv, const Color& color,
                                UIVertexMode mode) const
{
    v.x = target.x, v.y = target.y;
    v.u = uv.x, v.v = uv.y;
    v.r = ToByte(color.r), v.g = ToByte(color.g), v.b = ToByte(color.b), v.a = ToByte(color.a * m_alpha);
    v.clipMinX = m_clip.XMin(), v.clipMinY = m_clip.YMin();
    v.clipMaxX = m_clip.XMax(), v.clipMaxY = m_clip.YMax();
    v.mode = static_cast<float>(mode);
}

std::uint32_t UIMeshBuilder::AddVertex(Vector2 local, Vector2 uv, const Color& color, UIVertexMode mode,
                                       float p0, float p1, float p2, float p3)
{
    if (!m_open)
    {
        OpenBatch();
    }
    // The reference holds only until the vector next grows, so the vertex is filled at once. The
    // returned index counts from the start of the whole stream, not of the batch.
    UIVertex& v = m_vertices.emplace_back();
    StampVertex(v, ToTarget(local), uv, color, mode);
    v.p0 = p0, v.p1 = p1, v.p2 = p2, v.p3 = p3;
    return static_cast<std::uint32_t>(m_vertices.size() - 1);
}

void UIMeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    if (!m_open)
    {
        OpenBatch();
    }
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
    m_current.indexCount += 3;
}

void UIMeshBuilder::AddQuad(const Rect& local, Vector2 uvMin, Vector2 uvMax, const Color& color,
                            UIVertexMode mode)
{
    const Vector2 corners[4] = {local.Min(), {local.x, local.YMax()}, local.Max(), {local.XMax(), local.y}};
    const Vector2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    AddQuad(corners, uvs, color, mode);
}

void UIMeshBuilder::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color,
                            UIVertexMode mode)
{
    if (color.a * m_alpha <= 0.0f)
    {
        return;
    }
    const std::uint32_t first = AddVertex(corners[0], uvs[0], color, mode);
    AddVertex(corners[1], uvs[1], color, mode);
    AddVertex(corners[2], uvs[2], color, mode);
    AddVertex(corners[3], uvs[3], color, mode);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

void UIMeshBuilder::AddRoundedRect(const Rect& local, float cornerRadius, float borderWidth,
                                   const Color& color)
{
    if (color.a * m_alpha <= 0.0f || local.width <= 0.0f || local.height <= 0.0f)
    {
        return;
    }
    const float ppu = std::max(m_pixelsPerUnit, 1e-6f);
    const float aa = 1.0f / ppu; // one pixel of room for the antialiased edge
    const Rect grown = Rect::MinMax(local.x - aa, local.y - aa, local.XMax() + aa, local.YMax() + aa);
    // From here sizes are in target pixels and uv is the offset from the centre. A 100 by 40
    // rectangle at 2 pixels per unit has half sizes 100 and 40, and uv reaches 101 and 41 with the
    // extra pixel. A corner radius of 30 units, 60 pixels, is cut to 40.
    const float halfW = local.width * 0.5f * ppu, halfH = local.height * 0.5f * ppu;
    const float radius = std::clamp(cornerRadius * ppu, 0.0f, std::min(halfW, halfH));
    const float border = std::max(borderWidth * ppu, 0.0f);
    const float gx = halfW + 1.0f, gy = halfH + 1.0f;
    const Vector2 corners[4] = {grown.Min(), {grown.x, grown.YMax()}, grown.Max(), {grown.XMax(), grown.y}};
    const Vector2 uvs[4] = {{-gx, -gy}, {-gx, gy}, {gx, gy}, {gx, -gy}};
    const std::uint32_t first = static_cast<std::uint32_t>(m_vertices.size());
    for (int i = 0; i < 4; ++i)
    {
        AddVertex(corners[i], uvs[i], color, UIVertexMode::RoundedRect, halfW, halfH, radius, border);
    }
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

void UIMeshBuilder::AddCapsule(Vector2 a, Vector2 b, float width, const Color& color)
{
    if (color.a * m_alpha <= 0.0f || width <= 0.0f)
    {
        return;
    }
    const float ppu = std::max(m_pixelsPerUnit, 1e-6f);
    Vector2 dir = b - a;
    const float length = dir.Magnitude();
    // Coinciding points have no direction, so a fixed one is used and the capsule becomes a round
    // dot.
    dir = length > 1e-6f ? dir / length : Vector2{1.0f, 0.0f};
    const Vector2 normal{-dir.y, dir.x};
    const float half = width * 0.5f;
    const float reach = half + 1.0f / ppu;
    const Vector2 corners[4] = {a - dir * reach - normal * reach, a - dir * reach + normal * reach,
                                b + dir * reach + normal * reach, b + dir * reach - normal * reach};
    // The uv origin is at a, with x along the line, in pixels. Length 10 and width 4 at 2 pixels
    // per unit give a reach of 2.5 units, so x runs from -5 to 25 and y from -5 to 5.
    const float r = reach * ppu, l = length * ppu;
    const Vector2 uvs[4] = {{-r, -r}, {-r, r}, {l + r, r}, {l + r, -r}};
    const std::uint32_t first = static_cast<std::uint32_t>(m_vertices.size());
    for (int i = 0; i < 4; ++i)
    {
        AddVertex(corners[i], uvs[i], color, UIVertexMode::Capsule, l, half * ppu);
    }
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

void UIMeshBuilder::AddPlaceholder(const Rect& local)
{
    // The uv runs in target pixels, not from 0 to 1: 30 by 20 units at 2 pixels per unit give 60
    // by 40.
    const float ppu = m_pixelsPerUnit;
    AddQuad(local, {0.0f, 0.0f}, {local.width * ppu, local.height * ppu}, Color::White(),
            UIVertexMode::Checker);
}

void UIMeshBuilder::Finish()
{
    CloseBatch();
    m_open = false;
}

// Call Finish first: this method is const and cannot close the open batch, whose triangles would
// belong to no batch.
UIDrawData UIMeshBuilder::Data(const Texture* spriteAtlas, const UIGlyphAtlasView& glyphs) const
{
    UIDrawData data;
    data.vertices = m_vertices;
    data.indices = m_indices;
    data.batches = m_batches;
    data.spriteAtlas = spriteAtlas;
    data.glyphs = glyphs;
    return data;
}

} // namespace tw
