/*
 * Relays plane changes from the platform that is current at enabling, until OnDisable disconnects.
 */
#include "platform/ar/ARPlaneManager.h"

namespace tw
{

void ARPlaneManager::OnEnable()
{
    m_connection = ARPlatform::Current().PlanesChangedEvent().Subscribe(
        [this](const ARPlatform::PlanesChanged& change) { m_planesChanged.Raise(change); });
}

} // namespace tw
