#pragma once

#include "platform/ar/ARPlatform.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// The detected planes in a scene: while enabled, passes on the platform's planes-changed
// notifications (with the planes added in that change) and looks planes up by their id.
class ARPlaneManager : public Component
{
public:
    EventSink<void(const ARPlatform::PlanesChanged&)> PlanesChanged() { return m_planesChanged; }
    // Null when no plane has that id.
    const ARPlane* GetPlane(TrackableId id) const { return ARPlatform::Current().FindPlane(id); }
    int PlaneCount() const { return ARPlatform::Current().PlaneCount(); }

    void OnEnable() override;
    void OnDisable() override { m_connection.Disconnect(); }

    static void Describe(TypeDescriptor<ARPlaneManager>&) {}

private:
    Event<void(const ARPlatform::PlanesChanged&)> m_planesChanged;
    ScopedConnection m_connection;
};

} // namespace tw
