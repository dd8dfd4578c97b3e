#pragma once

#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

namespace tw
{

class Renderer;

// Draws the world once per frame from its Render step: every enabled camera, light, mesh
// renderer and particle system on active objects of the loaded scenes goes to the renderer.
// Objects of other worlds are skipped. The renderer must outlive the system.
class RenderSystem final : public WorldSystem
{
public:
    explicit RenderSystem(Renderer& renderer) : m_renderer(renderer) {}

    // Raised once per drawn frame after the world has been added, before the frame ends: screen
    // overlay drawers of that world (status lines, debug text) call Renderer::DrawText and DrawRect
    // here.
    static Event<void(World&, Renderer&)> OnOverlay;

    void Render(World& world) override;

private:
    Renderer& m_renderer;
};

} // namespace tw
