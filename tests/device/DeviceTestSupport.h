#pragma once

#include "device/EquivalentDevice.h"
#include "platform/core/World.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/Screen.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>

namespace tw::test
{

// A fresh world, settings store and device state for each test; the model string is set to one
// that names no vendor device, so the tables never match unless a test says otherwise.
struct DeviceFixture : ::testing::Test
{
    World world;

    DeviceFixture()
    {
        world.MakeCurrent();
        SettingsStore::Install(nullptr);
        EquivalentDevice::Reset();
        DeviceInfo::Reset();
        DeviceInfo::SetModelOverride("Desktop PC");
        Screen::Reset();
        QualitySettings::SetQualityLevel(0);
    }
    ~DeviceFixture() override
    {
        EquivalentDevice::Reset();
        DeviceInfo::Reset();
        Screen::Reset();
        SettingsStore::Install(nullptr);
    }
    // Feeds the timing test `n` frames at this frame rate.
    static void TimeFrames(float framesPerSecond, int n = EquivalentDevice::FRAME_TIME_SAMPLES)
    {
        for (int i = 0; i < n; ++i)
        {
            EquivalentDevice::Update(1.0f / framesPerSecond);
        }
    }
};

} // namespace tw::test
