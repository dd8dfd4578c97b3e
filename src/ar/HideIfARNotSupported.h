#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Keeps its own object active exactly while AR::IsSupported() holds: set on its first frame and
// again on every AR session-state change. It carries the level intro's AR toggle, the only way
// into AR mode, so a build without AR support never shows it.
class HideIfARNotSupported : public Component
{
public:
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<HideIfARNotSupported>&) {}

private:
    void Apply();

    ScopedConnection m_sessionStateConnection;
};

} // namespace tw
