/*
 * Owns the single installed recording layer: Install replaces it, destroying the one before, and
 * Current creates the unsupported layer whenever the slot is empty, so callers always get an
 * object.
 */
#include "platform/services/RecordingPlatform.h"

#include "platform/services/UnsupportedRecordingPlatform.h"

namespace tw
{
namespace
{
std::unique_ptr<RecordingPlatform>& Installed()
{
    static std::unique_ptr<RecordingPlatform> s_platform;
    return s_platform;
}
} // namespace

RecordingPlatform& RecordingPlatform::Current()
{
    auto& platform = Installed();
    if (!platform)
    {
        platform = std::make_unique<UnsupportedRecordingPlatform>();
    }
    return *platform;
}

void RecordingPlatform::Install(std::unique_ptr<RecordingPlatform> platform)
{
    Installed() = std::move(platform);
}

} // namespace tw
