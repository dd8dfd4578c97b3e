#include "platform/core/Log.h"

int main()
{
    tw::Log::Info("tumbleworks");
    return 0;
}
