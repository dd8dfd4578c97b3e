#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/UIDrawData.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIMeshBuilder.h"

#include <vector>

namespace tw
{

class Canvas;
class Renderer;
class Transform;

// The UI's part of the frame loop. At the start of a frame (BeginFrame) the event system routes
// this frame's input against the UI as last drawn; in the Ui step (after tweens) every root canvas
// of the world is laid out top-down, its selectables show their states, and its graphics are
// batched, canvases in sorting order, into one vertex stream (UIMeshBuilder). The result goes to
// the renderer (when one is set), which draws it after the cameras and their post effects at the
// window's full resolution; without a renderer (headless) the same data is still built, so hit
// testing and tests see what would be drawn. The focus ring is drawn over the canvas of the
// focused selectable. Install makes it the current system and its event system current.
// Main thread only; a frame like the last allocates nothing.
class UISystem final : public WorldSystem
{
public:
    struct Stats
    {
        int canvases = 0;
        int graphics = 0; // graphics that added geometry
        int batches = 0;  // draw calls the UI costs
        int vertices = 0;
        int indices = 0;
    };

    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem* Current();

    // The renderer that draws the UI (null: none). It must outlive the system or be reset first.
    void SetRenderer(Renderer* renderer);
    EventSystem& Events() { return m_events; }

    void BeginFrame(World& world) override;
    void Ui(World& world) override;
    // Lays out and batches the world's canvases now (what Ui does, for tests and tools).
    void Build(World& world);

    const UIDrawData& DrawData() const { return m_drawData; }
    const Stats& LastStats() const { return m_stats; }

    // The focus ring: colour, width and gap around the focused element, in screen pixels.
    Color focusRingColor{1.0f, 0.78f, 0.16f, 1.0f};
    float focusRingWidth = 3.0f;
    float focusRingGap = 4.0f;

private:
    struct Node
    {
        Rect parentRect;
        Matrix4x4 parentToWorld;
        Rect clip;
        bool clipped;
        float alpha;
        bool blocks;
        bool hittable;
    };
    void DrawCanvas(Canvas& canvas);
    void Visit(Transform& transform, const Node& parent);
    void DrawFocusRing(const Canvas& canvas);

    EventSystem m_events;
    UIMeshBuilder m_builder;
    UIDrawData m_drawData;
    Stats m_stats;
    std::vector<Canvas*> m_canvasOrder;
    Renderer* m_renderer = nullptr;
};

} // namespace tw
