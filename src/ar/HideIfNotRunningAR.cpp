/*
 * Switches a shadow plane on and off with AR mode, following the manager's event while enabled.
 */
#include "ar/HideIfNotRunningAR.h"

#include "ar/AR.h"
#include "ar/ARSystemManager.h"
#include "platform/core/GameObject.h"

namespace tw
{

void HideIfNotRunningAR::SetShadowPlane(GameObject* plane)
{
    m_shadowPlane = plane;
    Apply(AR::Enabled());
}

void HideIfNotRunningAR::OnEnable()
{
    m_connection = ARSystemManager::OnAREnabledChanged.Subscribe([this](bool on) { Apply(on); });
    // Events raised while this component was disabled were missed, so the present state is applied
    // here.
    Apply(AR::Enabled());
}

void HideIfNotRunningAR::Apply(bool arEnabled)
{
    if (GameObject* plane = m_shadowPlane.Get())
    {
        plane->SetActive(arEnabled);
    }
}

} // namespace tw
