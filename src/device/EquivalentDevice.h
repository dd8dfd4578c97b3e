#pragma once

#include "util/CircularBuffer.h"

#include <functional>
#include <string>
#include <string_view>

namespace tw
{

// Which reference phone the running device performs like, and which screen-shape class its display
// falls into. The device comes from the hardware model string where it names one of the vendor's
// phones, tablets or music players; otherwise from the answer stored by DeviceQuality; otherwise
// from timing 128 frames (Update, fed by the level select while it shows its progress phase).
// Static state for the whole run; main thread only.
class EquivalentDevice
{
public:
    // Ordered from weakest to strongest; comparisons use the order. Values read back from storage
    // may lie outside the list and are used unchanged.
    enum DEVICE : int
    {
        IPHONE2G,
        IPHONE3G,
        IPHONE3GS,
        IPHONE4,
        IPHONE4S,
        IPHONE5,
        IPHONE5S,
        IPHONE6,
        IPHONE6S,
        IPHONE7,
        IPHONEX,
        IPHONEXS,
        NUM_DEVICES, // also: not determined yet
        INVALID_DEVICE = NUM_DEVICES
    };
    enum DEVICE_ASPECT : int
    {
        IPHONE,
        IPHONE_WIDE,
        IPHONE_VERY_WIDE,
        IPAD,
        NUM_ASPECTS
    };

    static constexpr float IPAD_ASPECT = 1.3333334f;        // 4:3
    static constexpr float IPHONE_ASPECT = 1.5f;            // 3:2
    static constexpr float IPHONE_WIDE_ASPECT = 1.7777778f; // 16:9
    static constexpr int FRAME_TIME_SAMPLES = 128;

    // Reads a stored answer; given the default to return when none is stored.
    using GetSavedDeviceFunction = std::function<DEVICE(DEVICE)>;
    using SetSavedDeviceFunction = std::function<void(DEVICE)>;

    // The answer; while it is NUM_DEVICES every read runs the determination again (model tables,
    // then the stored answer) and keeps what it finds.
    static DEVICE Device();
    static void SetDevice(DEVICE device) { s_device = device; }
    static bool DeviceIsAtLeastAsGoodAs(DEVICE d) { return Device() >= d; }
    static bool DeviceIsWorseThan(DEVICE d) { return Device() < d; }
    static bool DeviceIsEquivalentOrWorseThan(DEVICE d) { return Device() <= d; }

    // DeviceQuality registers its store readers at start-up; empty functions unregister.
    static void SetSavedDeviceFunctions(GetSavedDeviceFunction getSaved, SetSavedDeviceFunction setSaved);

    // One sample of the frame-timing test, in seconds. Does nothing once the device is known. On
    // the 128th sample it decides (IPHONE5, IPHONE5S or IPHONE6 by the measured frame rate against
    // the target frame rate), logs the rates and hands the answer to the set-saved function.
    // Allocates nothing.
    static void Update(float deltaTime);

    // From the current screen size; computed afresh at every call.
    static DEVICE_ASPECT DetermineDeviceAspect();
    static DEVICE_ASPECT AspectOf(float widthOverHeight);
    static bool DeviceHasIPadAspect() { return DetermineDeviceAspect() == IPAD; }
    static bool DeviceHasVeryWidePhoneAspect() { return DetermineDeviceAspect() == IPHONE_VERY_WIDE; }

    // The phone, tablet and player tables applied to a model string (case-sensitive); NUM_DEVICES
    // when it names none of the three kinds.
    static DEVICE DeviceFromModel(std::string_view model);
    // The enumeration name ("IPHONE5S"), or the number for values outside it.
    static std::string DeviceName(DEVICE device);

    // Frame samples taken so far (tests and diagnostics).
    static int FrameTimeSampleCount() { return FrameTimes().Count(); }
    // Forgets the answer, the samples and the functions, as at program start (tests).
    static void Reset();

private:
    static DEVICE Determine();
    static CircularBuffer<float>& FrameTimes();

    static DEVICE s_device;
    static GetSavedDeviceFunction m_getSavedDevice;
    static SetSavedDeviceFunction m_setSavedDevice;
};

} // namespace tw
