#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class GameObject;

// Shows its shadow plane exactly while AR mode is on (the AR floor's shadow catcher).
class HideIfNotRunningAR : public Component
{
public:
    GameObject* ShadowPlane() const { return m_shadowPlane.Get(); }
    // Stores the plane and applies the current AR state to it at once.
    void SetShadowPlane(GameObject* plane);

    void OnEnable() override;
    void OnDisable() override { m_connection.Disconnect(); }

    static void Describe(TypeDescriptor<HideIfNotRunningAR>& d)
    {
        d.Field("m_shadowPlane", &HideIfNotRunningAR::m_shadowPlane);
    }

private:
    void Apply(bool arEnabled);

    Ref<GameObject> m_shadowPlane;
    ScopedConnection m_connection;
};

} // namespace tw
