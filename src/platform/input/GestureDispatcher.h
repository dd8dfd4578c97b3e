#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/input/GestureRecognizer.h"

#include <array>
#include <vector>

namespace tw
{

class InputSystem;

// The central gesture dispatcher: every frame it hands the registered recognisers the touches
// that began, moved and ended (in that order). Added to a world as a system it reads the current
// InputSystem at the start of each frame, after the frame's events have arrived.
//
// Without a touch down, the mouse stands in for fingers: a left-button drag is one finger; a
// right-button drag twists two fingers about the point where it was pressed (horizontal movement
// turns them, MOUSE_TWIST_DEGREES per pixel); the wheel pinches two fingers about the pointer,
// each notch spreading (away from the user) or closing them by WHEEL_STEP, and the pinch lifts
// WHEEL_RELEASE seconds after the last notch.
//
// Registering and unregistering may happen inside a state report. Main thread only; nothing
// allocates per frame once MAX_GESTURES recognisers have been registered.
class GestureDispatcher : public WorldSystem
{
public:
    static constexpr int MAX_GESTURES = 16;
    static constexpr std::int64_t MOUSE_FINGER_ID = -100;
    static constexpr float MOUSE_TWIST_DEGREES = 0.5f;
    static constexpr float MOUSE_TWIST_RADIUS = 80.0f;
    static constexpr float WHEEL_PINCH_DISTANCE = 200.0f;
    static constexpr float WHEEL_STEP = 1.1f;
    static constexpr float WHEEL_RELEASE = 0.3f;

    GestureDispatcher();
    ~GestureDispatcher() override;

    // The dispatcher the game registers with: the installed one, or a default that is never
    // driven (no world system feeds it).
    static GestureDispatcher& Current();
    static void Install(GestureDispatcher* dispatcher);

    void AddGesture(GestureRecognizer& gesture);
    void RemoveGesture(GestureRecognizer& gesture);
    bool HasGesture(const GestureRecognizer& gesture) const;
    int GestureCount() const { return static_cast<int>(m_gestures.size()); }

    // One frame of input: the input's touches, or the mouse standing in for them.
    void Process(const InputSystem& input, float unscaledDeltaTime);
    void BeginFrame(World& world) override;

    // A registered recogniser executes that may not run beside `gesture`.
    bool BlocksBeginning(const GestureRecognizer& gesture) const;

private:
    struct Finger
    {
        GestureTouch touch;
        bool down = false;
    };

    void CollectTouches(const InputSystem& input, float dt);
    void CollectMouse(const InputSystem& input, float dt);
    void SetFinger(int slot, std::int64_t id, const Vector2& position, bool down);
    void Dispatch();

    std::vector<GestureRecognizer*> m_gestures;
    std::array<Finger, GestureRecognizer::MAX_TOUCHES> m_fingers{};
    std::array<GestureTouch, GestureRecognizer::MAX_TOUCHES> m_began{}, m_moved{}, m_ended{};
    int m_beganCount = 0, m_movedCount = 0, m_endedCount = 0;

    // Mouse stand-in state.
    Vector2 m_twistCentre;
    float m_wheelDistance = 0.0f;
    float m_wheelIdle = 0.0f;
    bool m_wheelPinching = false;
};

} // namespace tw
