#pragma once

#include "platform/ar/ARTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// The device camera in a scene: while enabled, passes on every camera frame the platform reports
// (with its light estimate), once per frame while the session tracks.
class ARCameraManager : public Component
{
public:
    EventSink<void(const ARCameraFrame&)> FrameReceived() { return m_frameReceived; }

    void OnEnable() override;
    void OnDisable() override { m_connection.Disconnect(); }

    static void Describe(TypeDescriptor<ARCameraManager>&) {}

private:
    Event<void(const ARCameraFrame&)> m_frameReceived;
    ScopedConnection m_connection;
};

} // namespace tw
