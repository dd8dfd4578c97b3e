/*
 * Turns a sprite or a plain colour into quads and triangles for the UI mesh. PopulateMesh resolves
 * the sprite, switches the builder to the sprite's own texture when that is not the shared atlas,
 * and passes the work to one Add method according to m_type; a radial fill goes on from AddFilled
 * to AddRadial. The preferred sizes come from the same active sprite, and SetNativeSize writes
 * them into the RectTransform.
 */
#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace tw
{
namespace
{

constexpr float PI = 3.14159265358979f;

// Maps a point of the rectangle linearly to its UV, without clamping. A rectangle with no width or
// height yields uvMin on that axis instead of dividing by zero.
Vector2 LerpUv(Vector2 uvMin, Vector2 uvMax, const Rect& rect, Vector2 p)
{
    const float tx = rect.width > 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    const float ty = rect.height > 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uvMin.x + (uvMax.x - uvMin.x) * tx, uvMin.y + (uvMax.y - uvMin.y) * ty};
}

// Where a ray from the rectangle's centre at `angle` (radians, 0 = right, counter-clockwise) leaves it.
Vector2 BoundaryPoint(const Rect& rect, float angle)
{
    const Vector2 c = rect.Center();
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float hx = rect.width * 0.5f, hy = rect.height * 0.5f;
    // The ray leaves through whichever side it reaches first. In a 200 by 100 rectangle at 45
    // degrees the distances are about 141 and 71, so it leaves through the top, at (50, 50) from
    // the centre. A nearly zero component gets a huge distance, which lets the other axis decide.
    const float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

} // namespace

void Image::Describe(TypeDescriptor<Image>& d)
{
    d.Base<Graphic>();
    d.Field("m_sprite", &Image::m_sprite);
    d.Field("m_type", &Image::m_type);
    d.Field("m_fillMethod", &Image::m_fillMethod);
    d.Field("m_fillAmount", &Image::m_fillAmount);
    d.Field("m_fillOrigin", &Image::m_fillOrigin);
    d.Field("m_fillClockwise", &Image::m_fillClockwise);
    d.Field("m_fillCenter", &Image::m_fillCenter);
    d.Field("m_preserveAspect", &Image::m_preserveAspect);
    d.Field("m_pixelsPerUnitMultiplier", &Image::m_pixelsPerUnitMultiplier);
}

const Sprite* Image::ActiveSprite() const
{
    return m_overrideSprite ? m_overrideSprite : m_sprite.Resolve(&GetGameObject());
}

void Image::SetFillAmount(float amount)
{
    m_fillAmount = Mathf::Clamp01(amount);
}

float Image::PreferredWidth() const
{
    const Sprite* s = ActiveSprite();
    // The floor on the multiplier keeps a zero or negative value from dividing by zero or flipping
    // the size. A sprite 64 wide with a multiplier of 2 prefers 32 units.
    return s ? s->Width() / std::max(m_pixelsPerUnitMultiplier, 1e-4f) : 0.0f;
}

float Image::PreferredHeight() const
{
    const Sprite* s = ActiveSprite();
    return s ? s->Height() / std::max(m_pixelsPerUnitMultiplier, 1e-4f) : 0.0f;
}

void Image::SetNativeSize()
{
    // Without a sprite the preferred sizes are 0, so the rectangle is left alone rather than
    // collapsed.
    if (RectTransform* rect = GetRectTransform(); rect && ActiveSprite())
    {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, PreferredWidth());
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, PreferredHeight());
    }
}

void Image::PopulateMesh(UIMeshBuilder& builder, const Rect& rect)
{
    const Color color = DrawColor();
    // An override hides a missing m_sprite, so the placeholder appears only when no override is
    // set.
    if (!m_overrideSprite && m_sprite.IsMissing(&GetGameObject()))
    {
        builder.AddPlaceholder(rect);
        return;
    }
    const Sprite* sprite = ActiveSprite();
    const Texture* atlas = SpriteAtlas::Shared().GetTexture();
    const bool ownTexture = sprite && sprite->texture && sprite->texture != atlas;
    if (ownTexture)
    {
        builder.SetTexture(sprite->texture);
    }
    switch (m_type)
    {
    case Type::Sliced:
        // Without a sprite or a border there is nothing to slice, so the image is drawn as a
        // simple one.
        if (sprite && sprite->HasBorder())
        {
            AddSliced(builder, rect, *sprite, color);
        }
        else
        {
            AddSimple(builder, rect, sprite, color);
        }
        break;
    case Type::Filled:
        AddFilled(builder, rect, sprite, color);
        break;
    default:
        AddSimple(builder, rect, sprite, color);
        break;
    }
    if (ownTexture)
    {
        // Undoes the switch above, so that geometry added after this image does not keep its
        // texture.
        builder.SetTexture(nullptr);
    }
}

void Image::AddSimple(UIMeshBuilder& builder, const Rect& rect, const Sprite* sprite, const Color& color)
{
    Rect r = rect;
    if (sprite && m_preserveAspect && sprite->Height() > 0.0f && rect.height > 0.0f)
    {
        const float spriteAspect = sprite->Width() / sprite->Height();
        const float rectAspect = rect.width / rect.height;
        // A sprite wider in aspect than the rectangle keeps the full width and loses height. A 200
        // by 100 sprite in a 100 by 100 rectangle gets h = 50 and moves up by 25 to stay centred.
        if (spriteAspect > rectAspect)
        {
            const float h = rect.width / spriteAspect;
            r = {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
        }
        else
        {
            const float w = rect.height * spriteAspect;
            r = {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
        }
    }
    if (sprite)
    {
        builder.AddQuad(r, sprite->uvMin, sprite->uvMax, color, UIVertexMode::Sprite);
    }
    else
    {
        builder.AddQuad(r, {}, {}, color, UIVertexMode::Solid);
    }
}

void Image::AddSliced(UIMeshBuilder& builder, const Rect& rect, const Sprite& sprite, const Color& color)
{
    // Converts border pixels to UI units. The border's x, y, z and w are left, bottom, right and
    // top.
    const float unit = 1.0f / std::max(m_pixelsPerUnitMultiplier, 1e-4f);
    float left = sprite.border.x * unit, bottom = sprite.border.y * unit;
    float right = sprite.border.z * unit, top = sprite.border.w * unit;
    // Corners that would overlap shrink together, keeping their proportions.
    if (left + right > rect.width && left + right > 0.0f)
    {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column vanishes.
        const float k = rect.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f)
    {
        const float k = rect.height / (bottom + top);
        bottom *= k, top *= k;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.y, rect.y + bottom, rect.YMax() - top, rect.YMax()};
    const Vector2 uvSize = sprite.uvMax - sprite.uvMin;
    // The UV cuts use the unscaled border pixels, so resized corners still show the same part of
    // the sprite. A left border of 16 on a sprite 64 wide cuts at a quarter of the UV width.
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + uvSize.x * sprite.border.x / sprite.Width(),
                         sprite.uvMax.x - uvSize.x * sprite.border.z / sprite.Width(), sprite.uvMax.x};
    const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + uvSize.y * sprite.border.y / sprite.Height(),
                         sprite.uvMax.y - uvSize.y * sprite.border.w / sprite.Height(), sprite.uvMax.y};
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 3; ++x)
        {
            // Cells without area, from a zero border or from corners that fill the rectangle, add
            // no geometry.
            if ((x == 1 && y == 1 && !m_fillCenter) || xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y])
            {
                continue;
            }
            builder.AddQuad(Rect::MinMax(xs[x], ys[y], xs[x + 1], ys[y + 1]), {us[x], vs[y]},
                            {us[x + 1], vs[y + 1]}, color, UIVertexMode::Sprite);
        }
    }
}

void Image::AddFilled(UIMeshBuilder& builder, const Rect& rect, const Sprite* sprite, const Color& color)
{
    // Clamped here too, because Describe registers the field itself and not the setter that limits
    // it.
    const float amount = Mathf::Clamp01(m_fillAmount);
    if (amount <= 0.0f)
    {
        return;
    }
    const Vector2 uvMin = sprite ? sprite->uvMin : Vector2{};
    const Vector2 uvMax = sprite ? sprite->uvMax : Vector2{};
    const UIVertexMode mode = sprite ? UIVertexMode::Sprite : UIVertexMode::Solid;
    if (m_fillMethod == FillMethod::Radial360)
    {
        AddRadial(builder, rect, uvMin, uvMax, mode, color);
        return;
    }
    Rect r = rect;
    if (m_fillMethod == FillMethod::Horizontal)
    {
        const float w = rect.width * amount;
        // Origin 1 anchors the strip at the far side; any other value uses the near one. With a
        // width of 200 and an amount of 0.25, origin 1 covers the last 50 units.
        r = m_fillOrigin == 1 ? Rect{rect.XMax() - w, rect.y, w, rect.height}
                              : Rect{rect.x, rect.y, w, rect.height};
    }
    else
    {
        const float h = rect.height * amount;
        r = m_fillOrigin == 1 ? Rect{rect.x, rect.YMax() - h, rect.width, h}
                              : Rect{rect.x, rect.y, rect.width, h};
    }
    // The UVs are taken at the strip's own corners within the full rectangle, so the fill uncovers
    // the image instead of squeezing it.
    builder.AddQuad(r, LerpUv(uvMin, uvMax, rect, r.Min()), LerpUv(uvMin, uvMax, rect, r.Max()), color, mode);
}

void Image::AddRadial(UIMeshBuilder& builder, const Rect& rect, Vector2 uvMin, Vector2 uvMax,
                      UIVertexMode mode, const Color& color)
{
    if (rect.width <= 0.0f || rect.height <= 0.0f)
    {
        return;
    }
    static constexpr float ORIGIN_ANGLES[4] = {-PI / 2, 0.0f, PI / 2, PI}; // bottom, right, top, left
    // Clamping the origin keeps the index inside the table whatever value was set.
    const float start = ORIGIN_ANGLES[std::clamp(m_fillOrigin, 0, 3)];
    const float sweep = Mathf::Clamp01(m_fillAmount) * 2.0f * PI;
    const float dir = m_fillClockwise ? -1.0f : 1.0f;
    const Vector2 c = rect.Center();
    // The fan runs from the start point through every corner the sweep passes to its end point;
    // between those the rectangle's edge is straight, so the triangles cover it exactly.
    const Vector2 corners[4] = {rect.Min(), {rect.XMax(), rect.y}, rect.Max(), {rect.x, rect.YMax()}};
    float cornerSweep[4];
    for (int i = 0; i < 4; ++i)
    {
        // Measures how far the sweep travels from the start before it meets this corner, wrapped
        // into one turn. In a square filled clockwise from the bottom, the lower left corner lies
        // at 45 degrees and the lower right, first -45, wraps to 315.
        const float a = std::atan2(corners[i].y - c.y, corners[i].x - c.x);
        float s = (a - start) * dir;
        s = std::fmod(s, 2.0f * PI);
        if (s < 0.0f)
        {
            s += 2.0f * PI;
        }
        cornerSweep[i] = s;
    }
    int order[4] = {0, 1, 2, 3};
    // The fan must meet the corners in sweep order, which depends on the origin and direction;
    // unsorted, its triangles would overlap.
    std::sort(order, order + 4, [&](int a, int b) { return cornerSweep[a] < cornerSweep[b]; });
    const std::uint32_t centre = builder.AddVertex(c, LerpUv(uvMin, uvMax, rect, c), color, mode);
    Vector2 p = BoundaryPoint(rect, start);
    std::uint32_t previous = builder.AddVertex(p, LerpUv(uvMin, uvMax, rect, p), color, mode);
    auto addPoint = [&](Vector2 q)
    {
        const std::uint32_t next = builder.AddVertex(q, LerpUv(uvMin, uvMax, rect, q), color, mode);
        builder.AddTriangle(centre, previous, next);
        previous = next;
    };
    for (const int i : order)
    {
        // A corner at the start point would only add an empty triangle, and one at or past the
        // sweep's end is not reached.
        if (cornerSweep[i] > 1e-5f && cornerSweep[i] < sweep)
        {
            addPoint(corners[i]);
        }
    }
    // Closes the fan at the exact end angle. Half a clockwise turn from the bottom of a square
    // passes two corners and ends at the top, making three triangles; a full turn ends back at the
    // start point.
    addPoint(BoundaryPoint(rect, start + dir * sweep));
}

} // namespace tw
