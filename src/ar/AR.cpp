#include "ar/AR.h"

#include "ar/ARSystemManager.h"

namespace tw
{

bool AR::Enabled()
{
    const ARSystemManager* manager = ARSystemManager::Current();
    return manager != nullptr && manager->AREnabled();
}

} // namespace tw
