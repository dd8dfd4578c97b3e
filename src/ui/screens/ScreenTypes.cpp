#include "ui/screens/ScreenTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "ui/screens/CompanySplashScreen.h"

namespace tw
{

void RegisterScreenTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<CompanySplashScreen>("CompanySplashScreen");
}

} // namespace tw
