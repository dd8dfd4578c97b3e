/*
 * Turns the state of one world into one renderer frame. Render opens the frame, submits cameras,
 * lights, meshes and particle systems that pass Drawn, lets overlay listeners add to it, then
 * closes it, which is when the renderer passes it to its backend.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace tw
{
namespace
{

bool Drawn(const Component& c, const World& world)
{
    // The component lists are asked for without naming a world, so this test is what keeps other
    // worlds' components out.
    return &c.GetGameObject().GetWorld() == &world && c.IsActiveAndEnabled() && !c.IsDestroying();
}

} // namespace

Event<void(World&, Renderer&)> RenderSystem::OnOverlay;

void RenderSystem::Render(World& world)
{
    Camera::SetScreenSize(m_renderer.ScreenWidth(), m_renderer.ScreenHeight());
    m_renderer.BeginFrame();
    for (const Camera* camera : Camera::AllCameras())
    {
        if (Drawn(*camera, world))
        {
            m_renderer.AddCamera(camera->Data());
        }
    }
    for (const Light* light : EnabledList<Light>::Items())
    {
        if (Drawn(*light, world))
        {
            m_renderer.AddLight(light->Data());
        }
    }
    for (MeshRenderer* renderer : EnabledList<MeshRenderer>::Items())
    {
        if (!Drawn(*renderer, world))
        {
            continue;
        }
        const MeshFilter* filter = renderer->Filter();
        const Material* material = renderer->SharedMaterial();
        // DrawMesh takes references, so a renderer lacking a filter, mesh or material has to be
        // dropped here.
        if (!filter || !filter->GetMesh() || !material)
        {
            continue;
        }
        DrawOptions options;
        options.layer = renderer->GetGameObject().Layer();
        options.castShadows = renderer->CastShadows();
        options.receiveShadows = renderer->ReceiveShadows();
        m_renderer.DrawMesh(*filter->GetMesh(), *material, renderer->GetTransform().LocalToWorldMatrix(),
                            options);
    }
    for (const ParticleSystem* particles : EnabledList<ParticleSystem>::Items())
    {
        if (Drawn(*particles, world))
        {
            m_renderer.DrawParticles(particles->Simulation(), particles->GetTransform().LocalToWorldMatrix(),
                                     particles->GetMaterial(), particles->GetGameObject().Layer());
        }
    }
    // Listeners must run between BeginFrame, which clears the overlay list, and EndFrame, which
    // hands it over; text drawn outside that span never reaches the backend.
    OnOverlay.Raise(world, m_renderer);
    m_renderer.EndFrame();
}

} // namespace tw
