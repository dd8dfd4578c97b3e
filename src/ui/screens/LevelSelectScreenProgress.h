#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <functional>

namespace tw
{

class GameObject;

// The first-launch gate of the level select: on the first show of a run, while the device class is
// still unknown, the indicator m_deviceProgress shows and every frame feeds the frame-timing test
// (EquivalentDevice::Update with the real frame time). Once the class is known the indicator goes,
// the gate is complete for the rest of the run and the callback given to Initialise runs.
class LevelSelectScreenProgress : public Component
{
public:
    enum STATE
    {
        DEVICE_PROGRESS,
        DATA_SETTINGS, // never entered
        COMPLETE
    };

    static void Describe(TypeDescriptor<LevelSelectScreenProgress>& d);
    // A new run (tests).
    static void ResetCompletedOnceThisRun() { s_completedOnceThisRun = false; }

    void Awake() override;
    void Update() override;

    void Initialise(std::function<void()> onComplete);
    bool Complete() const { return m_state == COMPLETE; }
    STATE State() const { return m_state; }

private:
    void CompleteGate();

    static bool s_completedOnceThisRun;

    Ref<GameObject> m_deviceProgress;
    std::function<void()> m_onComplete;
    STATE m_state = DEVICE_PROGRESS;
};

} // namespace tw
