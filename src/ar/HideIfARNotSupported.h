#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// On the AR toggle's object: from its first frame on, the object is active exactly when the
// platform supports AR, checked again at every session-state change.
class HideIfARNotSupported : public Component
{
public:
    void Start() override;
    void OnDestroy() override { m_connection.Disconnect(); }

    static void Describe(TypeDescriptor<HideIfARNotSupported>&) {}

private:
    void Apply();

    ScopedConnection m_connection;
};

} // namespace tw
