#include "platform/device/DeviceInfo.h"

#include "platform/core/Log.h"

#include <fstream>

namespace tw
{

std::optional<std::string> DeviceInfo::s_modelOverride;
std::optional<std::string> DeviceInfo::s_systemModel;
int DeviceInfo::s_targetFrameRate = DeviceInfo::DEFAULT_TARGET_FRAME_RATE;
bool DeviceInfo::s_reportsPowerMode = false;
bool DeviceInfo::s_systemLowPower = false;

const std::string& DeviceInfo::Model()
{
    if (s_modelOverride)
    {
        return *s_modelOverride;
    }
    if (!s_systemModel)
    {
        s_systemModel = ReadModelFile(DMI_PRODUCT_NAME).value_or(std::string());
    }
    return *s_systemModel;
}

void DeviceInfo::SetModelOverride(std::optional<std::string> model)
{
    s_modelOverride = std::move(model);
}

std::optional<std::string> DeviceInfo::ReadModelFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
    {
        return std::nullopt;
    }
    const char* space = " \t\r\n\v\f";
    const size_t first = line.find_first_not_of(space);
    if (first == std::string::npos)
    {
        return std::string();
    }
    return line.substr(first, line.find_last_not_of(space) - first + 1);
}

void DeviceInfo::SetTargetFrameRate(int framesPerSecond)
{
    if (framesPerSecond < 1)
    {
        Log::Error(Concat("target frame rate ", framesPerSecond, " refused: it must be at least 1"));
        return;
    }
    s_targetFrameRate = framesPerSecond;
}

Event<void(std::string_view)>& DeviceInfo::PowerEvent()
{
    static Event<void(std::string_view)> s_event;
    return s_event;
}

void DeviceInfo::DeliverPowerModeNotification(std::string_view text, bool lowPower)
{
    s_reportsPowerMode = true;
    s_systemLowPower = lowPower;
    PowerEvent().Raise(text);
}

void DeviceInfo::Reset()
{
    s_modelOverride.reset();
    s_systemModel.reset();
    s_targetFrameRate = DEFAULT_TARGET_FRAME_RATE;
    s_reportsPowerMode = false;
    s_systemLowPower = false;
}

} // namespace tw
