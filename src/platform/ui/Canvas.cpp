/*
 * Tracks which canvases are enabled and fits each root canvas to its target. PixelSize gives the
 * target in pixels and ScaleFactor the pixels per UI unit; UpdateRootRect turns both into the
 * rectangle and transform. The two point conversions use the same pair, so after a resize they
 * agree with the layout once UpdateRootRect has run again. Nested canvases keep their own
 * rectangles.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/render/EnabledList.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace tw
{

void Canvas::Describe(TypeDescriptor<Canvas>& d)
{
    d.Field("m_renderMode", &Canvas::m_renderMode);
    d.Field("m_sortingOrder", &Canvas::m_sortingOrder);
    d.Field("m_clearTarget", &Canvas::m_clearTarget);
}

void Canvas::Awake()
{
    if (!GetGameObject().GetComponent<RectTransform>())
    {
        GetGameObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable()
{
    EnabledList<Canvas>::Add(this);
}

void Canvas::OnDisable()
{
    EnabledList<Canvas>::Remove(this);
}

Canvas::~Canvas()
{
    // Repeats the removal done on disable and on destroy, so the list keeps no dangling pointer
    // whichever way the canvas goes.
    EnabledList<Canvas>::Remove(this);
}

void Canvas::OnDestroy()
{
    EnabledList<Canvas>::Remove(this);
}

const std::vector<Canvas*>& Canvas::Enabled()
{
    return EnabledList<Canvas>::Items();
}

Canvas* Canvas::Of(const GameObject& object)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    {
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled())
        {
            return c;
        }
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const
{
    const Transform* parent = GetTransform().Parent();
    // The search starts at the parent, because Of could return this canvas itself; a disabled
    // canvas above does not count.
    return !parent || !Of(parent->GetGameObject());
}

RectTransform* Canvas::GetRectTransform() const
{
    return GetGameObject().GetComponent<RectTransform>();
}

CanvasScaler* Canvas::Scaler() const
{
    return GetGameObject().GetComponent<CanvasScaler>();
}

Vector2 Canvas::PixelSize() const
{
    if (m_renderMode == CanvasRenderMode::RenderTexture)
    {
        return m_targetTexture ? Vector2(static_cast<float>(m_targetTexture->Width()),
                                         static_cast<float>(m_targetTexture->Height()))
                               : Vector2::Zero();
    }
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::ScaleFactor() const
{
    const CanvasScaler* scaler = Scaler();
    // A disabled scaler counts as none.
    if (!scaler || !scaler->IsActiveAndEnabled())
    {
        return 1.0f;
    }
    const Vector2 size = PixelSize();
    return scaler->ScaleFactorFor(size.x, size.y);
}

void Canvas::UpdateRootRect()
{
    RectTransform* rect = GetRectTransform();
    if (!rect || !IsRootCanvas())
    {
        return;
    }
    const Vector2 size = PixelSize();
    const float scale = ScaleFactor();
    // Render-texture mode without a texture gives a zero size; the last rectangle then stays.
    if (size.x <= 0.0f || size.y <= 0.0f)
    {
        return;
    }
    Transform& t = GetTransform();
    if (t.LocalScale() != Vector3(scale, scale, scale))
    {
        t.SetLocalScale({scale, scale, scale});
    }
    if (t.LocalRotation() != Quaternion::Identity())
    {
        t.SetLocalRotation(Quaternion::Identity());
    }
    const Vector2 sizeDelta = size / scale;
    const Vector2 centre = size * 0.5f;
    // With anchors at zero, the position is in target pixels and the size in UI units: a 1920 x
    // 1080 target at scale 2 gives size 960 x 540 and centre (960, 540).
    rect->m_anchorMin = rect->m_anchorMax = Vector2::Zero();
    rect->m_pivot = {0.5f, 0.5f};
    rect->m_sizeDelta = sizeDelta;
    rect->m_anchoredPosition = centre;
    rect->ApplyLayout(Rect{});
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screenPixels) const
{
    const Vector2 size = PixelSize();
    // Scale 2 on a 1920 x 1080 target takes the corner (1920, 1080) to (480, 270).
    return (screenPixels - size * 0.5f) / ScaleFactor();
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const
{
    const Vector2 size = PixelSize();
    return canvasPoint * ScaleFactor() + size * 0.5f;
}

} // namespace tw
