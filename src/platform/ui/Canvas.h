#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class CanvasScaler;
class RectTransform;
class RenderTexture;

enum class CanvasRenderMode
{
    ScreenSpaceOverlay, // over the 3D cameras and their post effects, at the window's full resolution
    RenderTexture,      // into m_targetTexture (set from code), whose size stands for the screen's
    NumModes
};

// The root of a UI: the UI system draws every enabled canvas that is not below another canvas,
// in m_sortingOrder (lower first; equal orders in the order they were enabled), each one's
// elements in hierarchy order (parents before children, siblings in order), so later elements
// cover earlier ones. The canvas owns its object's RectTransform: every frame the rectangle
// becomes the target (screen or texture) divided by the scale factor of a CanvasScaler on the
// same object (1 without one), centred on the target, with the Transform scaled by that factor.
// World space below a canvas is therefore target pixels from the bottom-left corner.
class Canvas : public Component
{
public:
    static void Describe(TypeDescriptor<Canvas>& d);

    ~Canvas() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    CanvasRenderMode RenderMode() const { return m_renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    // Render-texture mode: the texture drawn into (the caller keeps it alive while set). A canvas
    // in that mode without a texture draws nothing.
    RenderTexture* TargetTexture() const { return m_targetTexture; }
    void SetTargetTexture(RenderTexture* texture) { m_targetTexture = texture; }
    // Render-texture mode: clear the texture to transparent before the canvas draws into it.
    bool ClearTarget() const { return m_clearTarget; }
    void SetClearTarget(bool clear) { m_clearTarget = clear; }

    // Size in pixels of what the canvas draws into (the screen, or its texture).
    Vector2 PixelSize() const;
    // UI units to target pixels (the scaler's factor, 1 without a scaler).
    float ScaleFactor() const;
    RectTransform* GetRectTransform() const;
    CanvasScaler* Scaler() const;

    // Conversions between target pixels (from the bottom-left) and canvas space (the canvas
    // rectangle's local frame: UI units, origin at its centre).
    Vector2 ScreenToCanvasPoint(Vector2 screenPixels) const;
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;

    // Places the canvas's rectangle and scale for this frame's target size (the UI system calls
    // it before each layout pass).
    void UpdateRootRect();

    // Canvases are kept in a list for the UI system, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();
    // The nearest enabled canvas at or above `object`.
    static Canvas* Of(const GameObject& object);
    bool IsRootCanvas() const;

private:
    CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
    bool m_clearTarget = true;
    RenderTexture* m_targetTexture = nullptr;
};

} // namespace tw
