#pragma once

#include "device/EquivalentDevice.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <array>
#include <string>
#include <string_view>

namespace tw
{

// Turns the equivalent device into one of seven quality levels and applies it: anti-aliasing,
// extra post effects, AR post effects, the renderer's quality preset and the target frame rate.
// The player's low-power switch, or the system's low-power mode, drops the level by one step.
// Also keeps the equivalent device in the settings store, so the frame-timing test runs once per
// installation. The game controller adds it to its own object at boot; Awake does the start-up
// (registers with EquivalentDevice, reads "LOW_POWER", applies the level).
class DeviceQuality : public Component
{
public:
    enum DeviceQualityLevel : int
    {
        LOW,
        MEDIUM_LOW,
        MEDIUM,
        MEDIUM_HIGH,
        HIGH,
        VERY_HIGH,
        EXTREME,
        NUM_SETTINGS
    };

    struct DeviceQualitySettings
    {
        bool AntiAliasingEnabled = false;
        bool AdditionalPostFXEnabled = false;
        std::string QualityLevel; // the name of a renderer quality preset
        bool SixtyFPS = false;
        bool ARPostFx = false;

        DeviceQualitySettings() = default;
        DeviceQualitySettings(bool antialiasing, bool postFX, std::string quality, bool sixty, bool arPostFx)
            : AntiAliasingEnabled(antialiasing), AdditionalPostFXEnabled(postFX),
              QualityLevel(std::move(quality)), SixtyFPS(sixty), ARPostFx(arPostFx)
        {
        }
    };

    // Raised after a level is applied and when a switch of the level cameras' effects changes.
    Event<void()> OnDeviceQualitySettingsChanged;

    static constexpr const char* LOW_POWER_KEY = "LOW_POWER";
    static constexpr const char* EQUIVALENT_DEVICE_KEY = "EQ_DEVICE";

    DeviceQuality();

    bool AntiAliasingEnabled() const { return m_antialiasingEnabled; }
    void SetAntiAliasingEnabled(bool on);
    bool AdditionalPostFxEnabled() const { return m_additionalPostfxEnabled; }
    void SetAdditionalPostFxEnabled(bool on);
    bool ArPostFx() const { return m_arPostFx; }
    void SetArPostFx(bool on);
    // The player's switch: stored under "LOW_POWER" (1 or 0), then the level is re-applied.
    bool LowPowerMode() const { return m_lowPowerMode; }
    void SetLowPowerMode(bool on);
    bool SystemIsInLowPowerMode() const { return m_systemIsInInLowPowerMode; }
    // Sets the target frame rate to 60 (true) or 30 (false); raises nothing.
    bool SixtyFps() const { return m_sixtyFps; }
    void SetSixtyFps(bool on);
    // The renderer's current quality preset index, read and written directly.
    static int QualitySetting();
    static void SetQualitySetting(int index);

    void Refresh();
    static DeviceQualityLevel DetermineDeviceQualityLevel(EquivalentDevice::DEVICE device, bool lowPowerMode);
    void ApplyDeviceQualityLevel(DeviceQualityLevel level);
    // Selects the first renderer preset of that name; with none, the preset stays.
    static void SetRendererQualityLevel(std::string_view nameToSet);
    // The device stored under "EQ_DEVICE", or `current` when none is stored.
    static EquivalentDevice::DEVICE GetSavedDevice(EquivalentDevice::DEVICE current);
    // Called by EquivalentDevice when the frame-timing test decides: stores the device, re-applies.
    void HandleEquivalentDeviceSet(EquivalentDevice::DEVICE device);

    const DeviceQualitySettings& Settings(DeviceQualityLevel level) const { return m_settings[level]; }

    void Awake() override;

private:
    // Logs and stores the device under "EQ_DEVICE".
    static void SaveDevice(EquivalentDevice::DEVICE device);

    bool m_antialiasingEnabled = true;
    bool m_additionalPostfxEnabled = true;
    bool m_sixtyFps = true;
    bool m_lowPowerMode = false;
    bool m_systemIsInInLowPowerMode = false;
    bool m_arPostFx = false;
    std::array<DeviceQualitySettings, NUM_SETTINGS> m_settings;
    ScopedConnection m_powerModeConnection;
};

} // namespace tw
