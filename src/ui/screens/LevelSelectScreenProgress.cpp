/*
 * Holds back a completion callback until EquivalentDevice reports a device class. Initialise
 * either finishes at once or leaves the gate in DEVICE_PROGRESS, where Update feeds frame times
 * until the class is known. Both routes end in CompleteGate, which sets a static flag that lets
 * later instances pass straight through.
 */
#include "ui/screens/LevelSelectScreenProgress.h"

#include "device/EquivalentDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <utility>

namespace tw
{

bool LevelSelectScreenProgress::s_completedOnceThisRun = false;

void LevelSelectScreenProgress::Describe(TypeDescriptor<LevelSelectScreenProgress>& d)
{
    d.Field("m_deviceProgress", &LevelSelectScreenProgress::m_deviceProgress);
}

void LevelSelectScreenProgress::Awake()
{
    if (GameObject* progress = m_deviceProgress.Get())
    {
        progress->SetActive(true);
    }
}

void LevelSelectScreenProgress::Initialise(std::function<void()> onComplete)
{
    // A gate already passed in this run calls the new callback directly, before Initialise
    // returns, and does not store it.
    if (s_completedOnceThisRun)
    {
        m_state = COMPLETE;
        if (GameObject* progress = m_deviceProgress.Get())
        {
            progress->SetActive(false);
        }
        if (onComplete)
        {
            onComplete();
        }
        return;
    }
    m_onComplete = std::move(onComplete);
    m_state = DEVICE_PROGRESS;
    // NUM_DEVICES stands for a class not yet determined. A class already known completes the gate
    // here, without waiting for an Update.
    if (EquivalentDevice::Device() != EquivalentDevice::NUM_DEVICES)
    {
        CompleteGate();
    }
}

void LevelSelectScreenProgress::Update()
{
    if (m_state != DEVICE_PROGRESS)
    {
        return;
    }
    EquivalentDevice::Update(Time::UnscaledDeltaTime());
    if (EquivalentDevice::Device() != EquivalentDevice::NUM_DEVICES)
    {
        CompleteGate();
    }
}

void LevelSelectScreenProgress::CompleteGate()
{
    if (GameObject* progress = m_deviceProgress.Get())
    {
        progress->SetActive(false);
    }
    m_state = COMPLETE;
    s_completedOnceThisRun = true;
    // The state and the flag are set before the callback runs, so it sees a finished gate. The
    // exchange empties the member first, so the callback runs once and may itself call Initialise.
    if (std::function<void()> onComplete = std::exchange(m_onComplete, {}))
    {
        onComplete();
    }
}

} // namespace tw
