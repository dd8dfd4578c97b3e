#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Shows the mesh on its object only in AR mode (m_visibleInARMode true) or only outside it.
class ToggleMeshRendererInAR : public Component
{
public:
    void Awake() override;
    void OnDestroy() override { m_connection.Disconnect(); }

    static void Describe(TypeDescriptor<ToggleMeshRendererInAR>& d)
    {
        d.Field("m_visibleInARMode", &ToggleMeshRendererInAR::m_visibleInARMode);
    }

private:
    void Apply(bool arEnabled);

    bool m_visibleInARMode = false;
    Ref<MeshRenderer> m_meshRenderer;
    ScopedConnection m_connection;
};

} // namespace tw
