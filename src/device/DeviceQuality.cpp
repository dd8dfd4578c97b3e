/*
 * Turns the kind of device and the power mode into a set of graphics switches. Refresh is the
 * centre: it asks EquivalentDevice for the device, picks a level, and copies that level's row of
 * m_settings into the live switches, the renderer and the frame rate. It runs at Awake and again
 * when the device answer or either low-power flag changes. The individual setters alter one switch
 * on top of that, until the next Refresh replaces it.
 */
#include "device/DeviceQuality.h"

#include "device/IOSPowerModeUtility.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/SettingsStore.h"

namespace tw
{

// ApplyDeviceQualityLevel indexes these rows by DeviceQualityLevel, so their order must follow the
// enum.
DeviceQuality::DeviceQuality()
    : m_settings{{
          {false, false, "Simple", false, false}, // LOW
          {false, true, "Simple", false, false},  // MEDIUM_LOW
          {false, true, "Simple", false, false},  // MEDIUM
          {false, true, "Good", false, false},    // MEDIUM_HIGH
          {true, true, "Beautiful", true, false}, // HIGH
          {true, true, "Beautiful", false, true}, // VERY_HIGH
          {true, true, "Beautiful", true, true},  // EXTREME
      }}
{
}

void DeviceQuality::Awake()
{
    // The callbacks below can run after this component is destroyed, so they capture a Ref and
    // test it instead of capturing this.
    const Ref<DeviceQuality> self(this);
    const auto getSaved = [](EquivalentDevice::DEVICE current)
    {
        return GetSavedDevice(current);
    };
    const auto setSaved = [self](EquivalentDevice::DEVICE device)
    {
        // The timing test may decide after this component is gone: the answer is still kept.
        if (DeviceQuality* quality = self.Get())
        {
            quality->HandleEquivalentDeviceSet(device);
        }
        else
        {
            SaveDevice(device);
        }
    };
    // Installed before Refresh, which asks EquivalentDevice for the device.
    EquivalentDevice::SetSavedDeviceFunctions(getSaved, setSaved);
    // The subscription below reports later changes, so the state at start has to be read here.
    m_systemIsInInLowPowerMode = IOSPowerModeUtility::Instance().IsLowPowerModeEnabled();
    m_powerModeConnection = IOSPowerModeUtility::OnPowerModeChanged().Subscribe(
        [self](bool lowPower)
        {
            if (DeviceQuality* quality = self.Get())
            {
                quality->m_systemIsInInLowPowerMode = lowPower;
                quality->Refresh();
            }
        });
    // Both low-power flags must be set before the first Refresh, since it uses them to choose the
    // level.
    m_lowPowerMode = SettingsStore::Current().GetInt(LOW_POWER_KEY, 0) == 1;
    Refresh();
}

void DeviceQuality::SetAntiAliasingEnabled(bool on)
{
    // Not saved, and overwritten from the table by the next Refresh.
    m_antialiasingEnabled = on;
    OnDeviceQualitySettingsChanged.Raise();
}

void DeviceQuality::SetAdditionalPostFxEnabled(bool on)
{
    m_additionalPostfxEnabled = on;
    OnDeviceQualitySettingsChanged.Raise();
}

void DeviceQuality::SetArPostFx(bool on)
{
    m_arPostFx = on;
    OnDeviceQualitySettingsChanged.Raise();
}

void DeviceQuality::SetLowPowerMode(bool on)
{
    m_lowPowerMode = on;
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(LOW_POWER_KEY, on ? 1 : 0);
    store.Save();
    // Recomputes the whole level, so switches changed by hand go back to the table's values.
    Refresh();
}

void DeviceQuality::SetSixtyFps(bool on)
{
    m_sixtyFps = on;
    DeviceInfo::SetTargetFrameRate(on ? 60 : 30);
}

int DeviceQuality::QualitySetting()
{
    return QualitySettings::GetQualityLevel();
}

void DeviceQuality::SetQualitySetting(int index)
{
    QualitySettings::SetQualityLevel(index);
}

void DeviceQuality::Refresh()
{
    const EquivalentDevice::DEVICE device = EquivalentDevice::Device();
    // Either flag is enough, and both together still lower the level by only one step.
    ApplyDeviceQualityLevel(
        DetermineDeviceQualityLevel(device, m_lowPowerMode || m_systemIsInInLowPowerMode));
}

// Low power takes one step off the device's normal level. An iPhone 7 goes from HIGH to
// MEDIUM_HIGH, which swaps the "Beautiful" renderer level for "Good".
DeviceQuality::DeviceQualityLevel DeviceQuality::DetermineDeviceQualityLevel(EquivalentDevice::DEVICE device,
                                                                             bool lowPowerMode)
{
    const int p = lowPowerMode ? 1 : 0;
    if (device < EquivalentDevice::IPHONE5S)
    {
        // LOW is the first row, so p is not subtracted; doing so would give an index of -1.
        return LOW;
    }
    if (device == EquivalentDevice::IPHONE5S)
    {
        return static_cast<DeviceQualityLevel>(MEDIUM - p);
    }
    if (device == EquivalentDevice::IPHONE6 || device == EquivalentDevice::IPHONE6S)
    {
        return static_cast<DeviceQualityLevel>(MEDIUM_HIGH - p);
    }
    if (device == EquivalentDevice::IPHONE7)
    {
        return static_cast<DeviceQualityLevel>(HIGH - p);
    }
    // Every device value not handled above lands here, at EXTREME, or VERY_HIGH in low power.
    return static_cast<DeviceQualityLevel>(EXTREME - p);
}

void DeviceQuality::ApplyDeviceQualityLevel(DeviceQualityLevel level)
{
    // Guards the array index below; a bad level leaves the current settings as they are.
    if (level < LOW || level >= NUM_SETTINGS)
    {
        Log::Error(Concat("DeviceQuality: no quality level ", static_cast<int>(level)));
        return;
    }
    const DeviceQualitySettings& s = m_settings[level];
    // Assigned directly instead of through the setters, so listeners hear one event at the end,
    // when all the values are in place.
    m_antialiasingEnabled = s.AntiAliasingEnabled;
    m_additionalPostfxEnabled = s.AdditionalPostFXEnabled;
    m_arPostFx = s.ARPostFx;
    SetRendererQualityLevel(s.QualityLevel);
    SetSixtyFps(s.SixtyFPS);
    OnDeviceQualitySettingsChanged.Raise();
}

void DeviceQuality::SetRendererQualityLevel(std::string_view nameToSet)
{
    // Finds the index by name, so the table does not depend on the order of the renderer's levels.
    // If no name matches, the renderer keeps its level.
    for (int i = 0; i < QualitySettings::Count(); ++i)
    {
        if (QualitySettings::Name(i) == nameToSet)
        {
            QualitySettings::SetQualityLevel(i);
            return;
        }
    }
}

EquivalentDevice::DEVICE DeviceQuality::GetSavedDevice(EquivalentDevice::DEVICE current)
{
    // With nothing stored, the device passed in comes back unchanged.
    return static_cast<EquivalentDevice::DEVICE>(
        SettingsStore::Current().GetInt(EQUIVALENT_DEVICE_KEY, current));
}

void DeviceQuality::SaveDevice(EquivalentDevice::DEVICE device)
{
    Log::Info(Concat("Setting saved device to - ", EquivalentDevice::DeviceName(device)));
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(EQUIVALENT_DEVICE_KEY, device);
    store.Save();
}

void DeviceQuality::HandleEquivalentDeviceSet(EquivalentDevice::DEVICE device)
{
    // Saved first, so a lookup through GetSavedDevice during Refresh finds the new device.
    SaveDevice(device);
    Refresh();
}

} // namespace tw
