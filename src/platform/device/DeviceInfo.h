#pragma once

#include "platform/core/Event.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw
{

// What the device tells about itself: its hardware model string, the application's target frame
// rate and the operating system's low-power state. Main thread only.
//
// Model: the override when one is set (--device-model), else on Linux the DMI product name
// (/sys/class/dmi/id/product_name, read once, surrounding white space trimmed); empty when neither
// exists.
//
// Power: desktop systems report no low-power mode, so SystemLowPowerMode() stays false and no
// notification is ever delivered there. A platform layer that has one calls
// DeliverPowerModeNotification with its text ("true"/"false"), which reaches every subscriber of
// PowerModeNotification as is; the game parses it.
class DeviceInfo
{
public:
    static constexpr const char* DMI_PRODUCT_NAME = "/sys/class/dmi/id/product_name";
    static constexpr int DEFAULT_TARGET_FRAME_RATE = 60;

    static const std::string& Model();
    static void SetModelOverride(std::optional<std::string> model);
    // The first line of the file without surrounding white space; nullopt when it cannot be read.
    static std::optional<std::string> ReadModelFile(const std::filesystem::path& path);

    // Frames per second the front end paces to (the game asks for 30 or 60).
    static int TargetFrameRate() { return s_targetFrameRate; }
    // Rates below 1 are refused (logged); the rate stays.
    static void SetTargetFrameRate(int framesPerSecond);

    static bool SystemReportsPowerMode() { return s_reportsPowerMode; }
    static bool SystemLowPowerMode() { return s_systemLowPower; }
    static EventSink<void(std::string_view)> PowerModeNotification() { return {PowerEvent()}; }
    // For platform layers that have a low-power mode (and tests): remembers that the system reports
    // one and passes the text to the subscribers. `lowPower` is the platform's own reading.
    static void DeliverPowerModeNotification(std::string_view text, bool lowPower);

    // Back to the start-up state: no override, model read again on next use, 60 fps, no power
    // reports (subscribers stay).
    static void Reset();

private:
    static Event<void(std::string_view)>& PowerEvent();

    static std::optional<std::string> s_modelOverride;
    static std::optional<std::string> s_systemModel;
    static int s_targetFrameRate;
    static bool s_reportsPowerMode;
    static bool s_systemLowPower;
};

} // namespace tw
