/*
 * Relays camera frames from the platform that is current at enabling to this component's
 * subscribers, until OnDisable disconnects.
 */
#include "platform/ar/ARCameraManager.h"

#include "platform/ar/ARPlatform.h"

namespace tw
{

void ARCameraManager::OnEnable()
{
    m_connection = ARPlatform::Current().FrameReceived().Subscribe([this](const ARCameraFrame& frame)
                                                                   { m_frameReceived.Raise(frame); });
}

} // namespace tw
