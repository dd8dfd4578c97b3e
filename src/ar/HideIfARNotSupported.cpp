#include "ar/HideIfARNotSupported.h"

#include "ar/AR.h"
#include "ar/ARSystemManager.h"
#include "platform/core/GameObject.h"

namespace tw
{

void HideIfARNotSupported::Start()
{
    Apply();
    m_connection = ARSystemManager::OnARSessionStateChanged.Subscribe([this](ARSessionState) { Apply(); });
}

void HideIfARNotSupported::Apply()
{
    GetGameObject().SetActive(AR::IsSupported());
}

} // namespace tw
