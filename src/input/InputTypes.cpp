/*
 * Registers the back button component under its scene-file name; a static flag makes later calls
 * do nothing.
 */
#include "input/InputTypes.h"

#include "input/HardwareBackButton.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterInputTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    TypeRegistry::Instance().RegisterComponent<HardwareBackButton>("HardwareBackButton");
}

} // namespace tw
