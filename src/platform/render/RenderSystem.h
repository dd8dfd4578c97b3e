#pragma once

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

    void Render(World& world) override;

private:
    Renderer& m_renderer;
};

} // namespace tw
