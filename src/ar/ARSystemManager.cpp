#include "ar/ARSystemManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tw
{

Event<void(bool)> ARSystemManager::OnAREnabledChanged;
Event<void(ARSessionState)> ARSystemManager::OnARSessionStateChanged;
Event<void(bool)> ARSystemManager::OnDisplayARHelpersChanged;

Ref<ARSystemManager> ARSystemManager::s_current;

ARSystemManager* ARSystemManager::Current()
{
    return s_current.Get();
}

void ARSystemManager::Awake()
{
    s_current = this;
    GetGameObject().GetWorld().DontDestroyOnLoad(GetGameObject());
}

void ARSystemManager::OnDestroy()
{
    if (s_current.Get() == this)
    {
        s_current = nullptr;
    }
}

void ARSystemManager::SetAREnabled(bool enabled)
{
    if (m_arEnabled == enabled)
    {
        return;
    }
    m_arEnabled = enabled;
    RaiseOnAREnabledChanged(enabled);
}

void ARSystemManager::SetDisplayARHelpers(bool display)
{
    m_displayARHelpers = display;
    OnDisplayARHelpersChanged.Raise(display);
}

} // namespace tw
