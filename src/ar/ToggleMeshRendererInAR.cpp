/*
 * Keeps a mesh renderer's enabled state in step with AR mode, set once at Awake and again at each
 * change event.
 */
#include "ar/ToggleMeshRendererInAR.h"

#include "ar/AR.h"
#include "ar/ARSystemManager.h"
#include "platform/core/GameObject.h"

namespace tw
{

void ToggleMeshRendererInAR::Awake()
{
    m_meshRenderer = GetGameObject().GetComponent<MeshRenderer>();
    m_connection = ARSystemManager::OnAREnabledChanged.Subscribe([this](bool on) { Apply(on); });
    Apply(AR::Enabled());
}

void ToggleMeshRendererInAR::Apply(bool arEnabled)
{
    if (MeshRenderer* renderer = m_meshRenderer.Get())
    {
        // With m_visibleInARMode false and AR off, false == false enables the mesh.
        renderer->SetEnabled(arEnabled == m_visibleInARMode);
    }
}

} // namespace tw
