/*
 * Makes the device ranking and the subsystem's components known by name to the type registry,
 * doing the work on the first call and nothing on later ones.
 */
#include "device/DeviceTypes.h"

#include "device/AspectCamera.h"
#include "device/DeviceQuality.h"
#include "device/EquivalentDevice.h"
#include "device/IOSPowerModeUtility.h"
#include "device/SwitchShaderForDevice.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void RegisterDeviceTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    std::vector<std::string> devices;
    // The bound is inclusive, so the undetermined value NUM_DEVICES gets a name too: 13 names,
    // pushed in value order from 0 to 12.
    for (int d = EquivalentDevice::IPHONE2G; d <= EquivalentDevice::NUM_DEVICES; ++d)
    {
        devices.push_back(EquivalentDevice::DeviceName(static_cast<EquivalentDevice::DEVICE>(d)));
    }
    RegisterEnum<EquivalentDevice::DEVICE>(std::move(devices));
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<DeviceQuality>("DeviceQuality");
    registry.RegisterComponent<IOSPowerModeUtility>("IOSPowerModeUtility");
    registry.RegisterComponent<SwitchShaderForDevice>("SwitchShaderForDevice");
    registry.RegisterComponent<AspectCamera>("AspectCamera");
}

} // namespace tw
