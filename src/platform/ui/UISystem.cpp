/*
 * Lays out and draws a world's UI and collects its pointer targets in one walk. BeginFrame passes
 * input to the event system; Ui runs Build, which draws the root canvases into m_builder, then
 * hands the renderer a pointer to m_drawData. Visit carries rectangle, matrix, clip, alpha and hit
 * flags down the hierarchy in a Node copied at each level, so a change reaches descendants but not
 * siblings. Hit targets are added in drawing order.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>
#include <cmath>

namespace tw
{
namespace
{

UISystem* s_current = nullptr;

Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Disjoint rectangles give an empty one, not a negative size: spans 0 to 10 and 20 to 30 give
    // 20 to 20.
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

Rect WorldBounds(const Matrix4x4& m, const Rect& r)
{
    const Vector3 c[4] = {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x, r.YMax(), 0}),
                          m.MultiplyPoint3x4({r.XMax(), r.YMax(), 0}),
                          m.MultiplyPoint3x4({r.XMax(), r.y, 0})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (int i = 1; i < 4; ++i)
    {
        x0 = std::min(x0, c[i].x), y0 = std::min(y0, c[i].y);
        x1 = std::max(x1, c[i].x), y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

} // namespace

UISystem::UISystem()
{
    m_canvasOrder.reserve(16);
    s_current = this;
    EventSystem::Install(&m_events);
}

UISystem::~UISystem()
{
    // The renderer was given a pointer to m_drawData, so it is taken back before that member goes.
    // The renderer must still be alive here, or have been detached earlier.
    SetRenderer(nullptr);
    // A newer system may have taken over, so only this one's own registration is withdrawn.
    if (s_current == this)
    {
        s_current = nullptr;
    }
    if (EventSystem::Current() == &m_events)
    {
        EventSystem::Install(nullptr);
    }
}

UISystem* UISystem::Current()
{
    return s_current;
}

void UISystem::SetRenderer(Renderer* renderer)
{
    if (m_renderer)
    {
        m_renderer->SetUIDrawData(nullptr);
    }
    m_renderer = renderer;
}

void UISystem::BeginFrame(World&)
{
    m_events.Process(InputSystem::Current());
}

void UISystem::Ui(World& world)
{
    Build(world);
    if (m_renderer)
    {
        m_renderer->SetUIDrawData(&m_drawData);
    }
}

void UISystem::Build(World& world)
{
    // Comes before the drawing, so what RefreshState changes can show in this frame's meshes.
    for (Selectable* s : Selectable::All())
    {
        s->RefreshState();
    }
    m_builder.Clear();
    m_events.ClearTargets();
    m_stats = {};
    m_canvasOrder.clear();
    for (Canvas* canvas : Canvas::Enabled())
    {
        // Nested canvases are left out here because Visit reaches them as children of their root;
        // listing them too would draw them twice.
        if (&canvas->GetGameObject().GetWorld() == &world && !canvas->IsDestroying() &&
            canvas->IsRootCanvas())
        {
            m_canvasOrder.push_back(canvas);
        }
    }
    // Stable, so canvases of equal order keep their sequence from Canvas::Enabled() and do not
    // swap places between frames.
    std::stable_sort(m_canvasOrder.begin(), m_canvasOrder.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (Canvas* canvas : m_canvasOrder)
    {
        DrawCanvas(*canvas);
    }
    m_builder.Finish();
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    UIGlyphAtlasView glyphs;
    // Read after the canvases are drawn, so the view describes the atlas as drawing left it. With
    // no text laid out, the view keeps its defaults.
    if (Text::AnyLaidOut())
    {
        const TextEngine& text = TextEngine::Instance();
        glyphs.pixels = text.AtlasPixels();
        glyphs.width = text.AtlasWidth();
        glyphs.height = text.AtlasHeight();
        glyphs.version = text.AtlasVersion();
        glyphs.distanceField = text.AtlasIsDistanceField();
        glyphs.distanceRange = text.AtlasSpread();
    }
    m_drawData = m_builder.Data(atlas.GetTexture(), glyphs);
    m_stats.batches = static_cast<int>(m_drawData.batches.size());
    m_stats.vertices = static_cast<int>(m_drawData.vertices.size());
    m_stats.indices = static_cast<int>(m_drawData.indices.size());
}

void UISystem::DrawCanvas(Canvas& canvas)
{
    const Vector2 size = canvas.PixelSize();
    if (size.x <= 0.0f || size.y <= 0.0f)
    {
        return;
    }
    const bool toTexture = canvas.RenderMode() == CanvasRenderMode::RenderTexture;
    m_builder.SetTarget(toTexture ? canvas.TargetTexture() : nullptr, static_cast<int>(size.x),
                        static_cast<int>(size.y), canvas.ClearTarget());
    m_builder.ClearClip();
    canvas.UpdateRootRect();
    ++m_stats.canvases;
    Node root;
    root.parentRect = Rect{};
    root.parentToWorld = Matrix4x4::Identity();
    root.clip = Rect{};
    root.clipped = false;
    root.alpha = 1.0f;
    root.blocks = true;
    // Canvases drawn into a texture register no hit targets.
    root.hittable = !toTexture;
    Visit(canvas.GetTransform(), root);
    DrawFocusRing(canvas);
}

void UISystem::Visit(Transform& transform, const Node& parent)
{
    GameObject& go = transform.GetGameObject();
    // The object's own flag is enough: an inactive parent has already returned and taken its
    // subtree with it.
    if (!go.ActiveSelf() || go.IsDestroying())
    {
        return;
    }
    Node node = parent;
    RectTransform* rectTransform = go.GetComponent<RectTransform>();
    const Rect rect = rectTransform ? rectTransform->ApplyLayout(parent.parentRect) : parent.parentRect;
    const Matrix4x4 world =
        parent.parentToWorld *
        Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());

    const CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    for (const auto& c : go.Components())
    {
        Component* component = c.get();
        if (component->IsDestroying() || !component->Enabled())
        {
            continue;
        }
        if (!group)
        {
            group = dynamic_cast<const CanvasGroup*>(component);
        }
        if (!mask)
        {
            mask = dynamic_cast<RectMask*>(component);
        }
    }
    if (group)
    {
        // Nested groups multiply, 0.5 inside 0.5 giving 0.25, unless the group ignores its parents
        // and starts afresh.
        node.alpha = group->IgnoreParentGroups() ? group->Alpha() : node.alpha * group->Alpha();
        node.blocks = (group->IgnoreParentGroups() || node.blocks) && group->BlocksRaycasts();
    }
    // On a hittable canvas the walk goes on at zero alpha, because an invisible graphic can still
    // take the pointer.
    if (node.alpha <= 0.0f && !node.hittable)
    {
        return;
    }

    bool transformSet = false;
    for (const auto& c : go.Components())
    {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || graphic->IsDestroying() || !graphic->Enabled())
        {
            continue;
        }
        if (!transformSet)
        {
            m_builder.SetTransform(world);
            transformSet = true;
        }
        if (node.clipped)
        {
            m_builder.SetClip(node.clip);
        }
        else
        {
            m_builder.ClearClip();
        }
        // Visible reads the builder's transform and clip, so both are set above. A graphic skipped
        // here gets no hit target either.
        if (!m_builder.Visible(rect))
        {
            continue;
        }
        if (node.alpha > 0.0f)
        {
            m_builder.SetAlpha(node.alpha);
            const std::size_t before = m_builder.VertexCount();
            graphic->PopulateMesh(m_builder, rect);
            m_stats.graphics += m_builder.VertexCount() != before ? 1 : 0;
        }
        if (node.hittable && node.blocks && graphic->RaycastTarget())
        {
            // The inverse of the 2D part of the matrix takes screen pixels into the rectangle.
            const float a = world.At(0, 0), b = world.At(1, 0), cc = world.At(0, 1), d = world.At(1, 1);
            const float det = a * d - b * cc;
            if (std::fabs(det) > 1e-12f)
            {
                EventSystem::HitTarget t;
                t.graphic = graphic;
                // With scale 2 and offset (100, 50), det is 4, t.a and t.d are 0.5, and the
                // offsets become -50 and -25, so the screen point (110, 60) maps to (5, 5).
                t.a = d / det, t.b = -b / det, t.c = -cc / det, t.d = a / det;
                const float tx = world.At(0, 3), ty = world.At(1, 3);
                t.tx = -(t.a * tx + t.c * ty);
                t.ty = -(t.b * tx + t.d * ty);
                t.localRect = rect;
                t.clip = node.clip;
                t.clipped = node.clipped;
                m_events.AddTarget(t);
            }
        }
    }

    // Applied after the object's own graphics, so a mask clips only its descendants. The clip is
    // an axis-aligned box: a 10 by 10 mask turned 45 degrees clips to about 14.1 by 14.1. Nested
    // masks intersect.
    if (mask)
    {
        const Vector4& pad = mask->Padding();
        const Rect inner =
            Rect::MinMax(rect.x + pad.x, rect.y + pad.y, rect.XMax() - pad.z, rect.YMax() - pad.w);
        const Rect bounds = WorldBounds(world, inner);
        node.clip = node.clipped ? Intersect(node.clip, bounds) : bounds;
        node.clipped = true;
    }
    node.parentRect = rect;
    node.parentToWorld = world;
    // Children follow their parent's graphics and so paint over them, later siblings over earlier
    // ones.
    for (Transform* child : transform.Children())
    {
        Visit(*child, node);
    }
}

void UISystem::DrawFocusRing(const Canvas& canvas)
{
    if (!m_events.FocusVisible())
    {
        return;
    }
    GameObject* selected = m_events.CurrentSelected();
    if (!selected || Canvas::Of(*selected) != &canvas)
    {
        return;
    }
    const RectTransform* rect = selected->GetComponent<RectTransform>();
    if (!rect)
    {
        return;
    }
    const Rect r = rect->WorldRect();
    const float grow = focusRingGap + focusRingWidth;
    // WorldRect is already in the canvas's target space, so the identity replaces the last
    // graphic's matrix. Clip and alpha are reset too, so masks and faded groups do not affect the
    // ring.
    m_builder.SetTransform(Matrix4x4::Identity());
    m_builder.ClearClip();
    m_builder.SetAlpha(1.0f);
    const Rect ring = Rect::MinMax(r.x - grow, r.y - grow, r.XMax() + grow, r.YMax() + grow);
    // The radius grows with the ring but stops at half its shorter side: a 20 by 20 element grown
    // by 5 gives a 30 by 30 ring, and 17 is cut to 15.
    m_builder.AddRoundedRect(ring, std::min(12.0f + grow, std::min(ring.width, ring.height) * 0.5f),
                             focusRingWidth, focusRingColor);
}

} // namespace tw
