/*
 * Forwards both questions to the current platform and the current manager on every call, caching
 * nothing in between.
 */
#include "ar/AR.h"

#include "ar/ARSystemManager.h"
#include "platform/ar/ARPlatform.h"

namespace tw
{

bool AR::IsSupported()
{
    return ARPlatform::Current().IsSupported();
}

bool AR::Enabled()
{
    const ARSystemManager* manager = ARSystemManager::Current();
    return manager != nullptr && manager->AREnabled();
}

} // namespace tw
