#include "app/GameTypes.h"

namespace tw
{

void RegisterGameTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
}

} // namespace tw
