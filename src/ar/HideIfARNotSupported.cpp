#include "ar/HideIfARNotSupported.h"

#include "ar/AR.h"
#include "ar/ARSystemManager.h"
#include "platform/core/GameObject.h"

namespace tw
{

void HideIfARNotSupported::Start()
{
    // Subscribed before hiding: an inactive object still hears the session's state changes.
    m_sessionStateConnection =
        ARSystemManager::OnARSessionStateChanged.Subscribe([this](ARSessionState) { Apply(); });
    Apply();
}

void HideIfARNotSupported::Apply()
{
    GetGameObject().SetActive(AR::IsSupported());
}

void HideIfARNotSupported::OnDestroy()
{
    m_sessionStateConnection.Disconnect();
}

} // namespace tw
