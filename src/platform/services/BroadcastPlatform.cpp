/*
 * Owns the current broadcast layer in a function-local static and fills it on demand.
 */
#include "platform/services/BroadcastPlatform.h"

#include "platform/services/UnsupportedBroadcastPlatform.h"

namespace tw
{
namespace
{
std::unique_ptr<BroadcastPlatform>& Installed()
{
    static std::unique_ptr<BroadcastPlatform> s_platform;
    return s_platform;
}
} // namespace

BroadcastPlatform& BroadcastPlatform::Current()
{
    auto& platform = Installed();
    if (!platform)
    {
        // Also reached after Install() was given null: the fallback is created by the next
        // Current(), not by Install().
        platform = std::make_unique<UnsupportedBroadcastPlatform>();
    }
    return *platform;
}

void BroadcastPlatform::Install(std::unique_ptr<BroadcastPlatform> platform)
{
    Installed() = std::move(platform);
}

} // namespace tw
