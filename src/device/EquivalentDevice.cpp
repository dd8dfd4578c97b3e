/*
 * Ranks the running hardware against a list of phones and sorts its screen by shape. Device()
 * returns a cached answer; while that is NUM_DEVICES it calls Determine(), which tries the model
 * tables first and a registered reader second. If neither knows, Update() collects frame times
 * until its buffer is full, then sets the cached answer itself and passes it to the registered
 * writer. The cache, the samples and both functions are static and used without locking.
 */
#include "device/EquivalentDevice.h"

#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/Screen.h"

namespace tw
{

EquivalentDevice::DEVICE EquivalentDevice::s_device = EquivalentDevice::NUM_DEVICES;
EquivalentDevice::GetSavedDeviceFunction EquivalentDevice::m_getSavedDevice;
EquivalentDevice::SetSavedDeviceFunction EquivalentDevice::m_setSavedDevice;

namespace
{
using D = EquivalentDevice;

struct ModelEntry
{
    std::string_view model;
    EquivalentDevice::DEVICE device;
};

constexpr ModelEntry PHONES[] = {
    {"iPhone1,1", D::IPHONE2G},  {"iPhone1,2", D::IPHONE3G},  {"iPhone2,1", D::IPHONE3GS},
    {"iPhone3,1", D::IPHONE4},   {"iPhone3,2", D::IPHONE4},   {"iPhone3,3", D::IPHONE4},
    {"iPhone4,1", D::IPHONE4S},  {"iPhone5,1", D::IPHONE5},   {"iPhone5,2", D::IPHONE5},
    {"iPhone5,3", D::IPHONE5},   {"iPhone5,4", D::IPHONE5},   {"iPhone6,1", D::IPHONE5S},
    {"iPhone6,2", D::IPHONE5S},  {"iPhone7,1", D::IPHONE6},   {"iPhone7,2", D::IPHONE6},
    {"iPhone8,1", D::IPHONE6S},  {"iPhone8,2", D::IPHONE6S},  {"iPhone8,4", D::IPHONE6S},
    {"iPhone9,1", D::IPHONE7},   {"iPhone9,2", D::IPHONE7},   {"iPhone9,3", D::IPHONE7},
    {"iPhone9,4", D::IPHONE7},   {"iPhone10,1", D::IPHONEX},  {"iPhone10,2", D::IPHONEX},
    {"iPhone10,3", D::IPHONEX},  {"iPhone10,4", D::IPHONEX},  {"iPhone10,5", D::IPHONEX},
    {"iPhone10,6", D::IPHONEX},  {"iPhone11,2", D::IPHONEXS}, {"iPhone11,4", D::IPHONEXS},
    {"iPhone11,6", D::IPHONEXS}, {"iPhone11,8", D::IPHONEXS},
};

// Each tablet is placed at the phone it counts as equal to, so model numbers do not carry over:
// "iPad5,1" ranks as IPHONE6, not IPHONE5.
constexpr ModelEntry TABLETS[] = {
    {"iPad1,1", D::IPHONE2G},  {"iPad2,1", D::IPHONE4},   {"iPad2,2", D::IPHONE4},
    {"iPad2,3", D::IPHONE4},   {"iPad2,4", D::IPHONE4},   {"iPad2,5", D::IPHONE4},
    {"iPad2,6", D::IPHONE4},   {"iPad2,7", D::IPHONE4},   {"iPad3,1", D::IPHONE4S},
    {"iPad3,2", D::IPHONE4S},  {"iPad3,3", D::IPHONE4S},  {"iPad3,4", D::IPHONE5},
    {"iPad3,5", D::IPHONE5},   {"iPad3,6", D::IPHONE5},   {"iPad4,1", D::IPHONE5S},
    {"iPad4,2", D::IPHONE5S},  {"iPad4,3", D::IPHONE5S},  {"iPad4,4", D::IPHONE5S},
    {"iPad4,5", D::IPHONE5S},  {"iPad4,6", D::IPHONE5S},  {"iPad4,7", D::IPHONE5S},
    {"iPad4,8", D::IPHONE5S},  {"iPad4,9", D::IPHONE5S},  {"iPad5,1", D::IPHONE6},
    {"iPad5,2", D::IPHONE6},   {"iPad5,3", D::IPHONE6},   {"iPad5,4", D::IPHONE6},
    {"iPad6,3", D::IPHONE6S},  {"iPad6,4", D::IPHONE6S},  {"iPad6,7", D::IPHONE6S},
    {"iPad6,8", D::IPHONE6S},  {"iPad6,11", D::IPHONE6S}, {"iPad6,12", D::IPHONE6S},
    {"iPad7,1", D::IPHONE7},   {"iPad7,2", D::IPHONE7},   {"iPad7,3", D::IPHONE7},
    {"iPad7,4", D::IPHONE7},   {"iPad7,5", D::IPHONE7},   {"iPad7,6", D::IPHONE7},
    {"iPad8,1", D::IPHONEXS},  {"iPad8,2", D::IPHONEXS},  {"iPad8,3", D::IPHONEXS},
    {"iPad8,4", D::IPHONEXS},  {"iPad8,5", D::IPHONEXS},  {"iPad8,6", D::IPHONEXS},
    {"iPad8,7", D::IPHONEXS},  {"iPad8,8", D::IPHONEXS},  {"iPad11,1", D::IPHONEXS},
    {"iPad11,2", D::IPHONEXS}, {"iPad11,3", D::IPHONEXS}, {"iPad11,4", D::IPHONEXS},
};

constexpr ModelEntry PLAYERS[] = {
    {"iPod1,1", D::IPHONE2G}, {"iPod2,1", D::IPHONE3G}, {"iPod3,1", D::IPHONE3GS},
    {"iPod4,1", D::IPHONE4},  {"iPod5,1", D::IPHONE4S}, {"iPod7,1", D::IPHONE6},
};

// Has three outcomes: NUM_DEVICES when the word is absent, so the caller can try another table;
// the entry's device on an exact match; otherwise the unlisted value. With PHONES, "iPhone10,3"
// gives IPHONEX, while "iPhone12,1" has no entry and gives the caller's IPHONEXS.
template <size_t N>
EquivalentDevice::DEVICE LookUp(std::string_view model, std::string_view word, const ModelEntry (&table)[N],
                                EquivalentDevice::DEVICE unlisted)
{
    if (model.find(word) == std::string_view::npos)
    {
        return D::NUM_DEVICES;
    }
    for (const ModelEntry& entry : table)
    {
        if (entry.model == model)
        {
            return entry.device;
        }
    }
    return unlisted;
}

// Indexed by the enumeration value, so order and length must follow DEVICE, with NUM_DEVICES last
// at index 12.
constexpr const char* NAMES[] = {"IPHONE2G", "IPHONE3G", "IPHONE3GS",  "IPHONE4",  "IPHONE4S",
                                 "IPHONE5",  "IPHONE5S", "IPHONE6",    "IPHONE6S", "IPHONE7",
                                 "IPHONEX",  "IPHONEXS", "NUM_DEVICES"};
} // namespace

EquivalentDevice::DEVICE EquivalentDevice::Device()
{
    if (s_device == NUM_DEVICES)
    {
        s_device = Determine();
    }
    return s_device;
}

EquivalentDevice::DEVICE EquivalentDevice::DeviceFromModel(std::string_view model)
{
    DEVICE device = LookUp(model, "iPhone", PHONES, IPHONEXS);
    if (device == NUM_DEVICES)
    {
        device = LookUp(model, "iPad", TABLETS, IPHONEXS);
    }
    if (device == NUM_DEVICES)
    {
        // An unlisted player gets IPHONE6, a lower rank than the IPHONEXS given to unlisted phones
        // and tablets.
        device = LookUp(model, "iPod", PLAYERS, IPHONE6);
    }
    return device;
}

EquivalentDevice::DEVICE EquivalentDevice::Determine()
{
    const DEVICE device = DeviceFromModel(DeviceInfo::Model());
    if (device != NUM_DEVICES)
    {
        return device;
    }
    // Reached only when the model is of none of the three kinds, so a stored answer never
    // overrides a table. The test is needed because calling an empty std::function throws.
    return m_getSavedDevice ? m_getSavedDevice(NUM_DEVICES) : NUM_DEVICES;
}

void EquivalentDevice::SetSavedDeviceFunctions(GetSavedDeviceFunction getSaved,
                                               SetSavedDeviceFunction setSaved)
{
    m_getSavedDevice = std::move(getSaved);
    m_setSavedDevice = std::move(setSaved);
}

CircularBuffer<float>& EquivalentDevice::FrameTimes()
{
    // Built on first use, so it does not depend on the order in which static objects of different
    // files are initialised.
    static CircularBuffer<float> s_frameTimes(FRAME_TIME_SAMPLES, CircularBuffer<float>::FIFO);
    return s_frameTimes;
}

void EquivalentDevice::Update(float deltaTime)
{
    if (Device() != NUM_DEVICES)
    {
        return;
    }
    CircularBuffer<float>& frameTimes = FrameTimes();
    frameTimes.Add(deltaTime);
    if (!frameTimes.Full())
    {
        return;
    }
    float sum = 0.0f;
    for (const float t : frameTimes)
    {
        sum += t;
    }
    const float frameRate = 1.0f / (sum / static_cast<float>(FRAME_TIME_SAMPLES));
    const int target = DeviceInfo::TargetFrameRate();
    const float ratio = frameRate / static_cast<float>(target);
    // At a target of 60 the limits are 34.8 and 51.6 frames per second: 30 gives 0.5 and IPHONE5,
    // 45 gives 0.75 and IPHONE5S, 60 gives 1.0 and IPHONE6, the strongest result this test can
    // reach. The answer is stored before the writer runs, so a writer that calls Device() already
    // sees it.
    s_device = ratio < 0.58f ? IPHONE5 : ratio < 0.86f ? IPHONE5S : IPHONE6;
    Log::Info(Concat("Detected framerate = ", frameRate, " target framerate = ", target));
    if (m_setSavedDevice)
    {
        m_setSavedDevice(s_device);
    }
}

// The limits lie 10 percent above each reference shape, at about 1.47, 1.65 and 1.96, and must be
// tested in rising order. A 16:10 screen (1.6) counts as IPHONE, 16:9 (1.78) as IPHONE_WIDE and
// 2.16 as IPHONE_VERY_WIDE.
EquivalentDevice::DEVICE_ASPECT EquivalentDevice::AspectOf(float a)
{
    if (a < 1.1f * IPAD_ASPECT)
    {
        return IPAD;
    }
    if (a < 1.1f * IPHONE_ASPECT)
    {
        return IPHONE;
    }
    if (a < 1.1f * IPHONE_WIDE_ASPECT)
    {
        return IPHONE_WIDE;
    }
    return IPHONE_VERY_WIDE;
}

EquivalentDevice::DEVICE_ASPECT EquivalentDevice::DetermineDeviceAspect()
{
    // Both sides become float first, as integer division would turn 1136 by 640 into 1. A screen
    // taller than it is wide gives less than 1 and so counts as IPAD.
    return AspectOf(static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()));
}

std::string EquivalentDevice::DeviceName(DEVICE device)
{
    if (device >= IPHONE2G && device <= NUM_DEVICES)
    {
        return NAMES[device];
    }
    return std::to_string(static_cast<int>(device));
}

void EquivalentDevice::Reset()
{
    s_device = NUM_DEVICES;
    m_getSavedDevice = {};
    m_setSavedDevice = {};
    FrameTimes().Clear();
}

} // namespace tw
