#pragma once

#include "platform/math/Vector2.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tw
{

enum class GestureRecognizerState
{
    Possible,  // watching the touches; nothing recognised yet
    Began,     // the gesture has just been recognised
    Executing, // it goes on: one update per touch move
    Ended,     // it finished (the touches lifted)
    Failed,    // the touches did not make this gesture
    NumStates
};

const char* GestureRecognizerStateName(GestureRecognizerState state);

// One touch as a recogniser sees it, in screen pixels from the bottom-left.
struct GestureTouch
{
    std::int64_t id = 0;
    Vector2 position;
    Vector2 previousPosition;
    Vector2 startPosition;
};

// Base of the touch-gesture recognisers. The GestureDispatcher hands every registered recogniser
// the touches of each frame as three notifications (touches that began, moved, ended) and the
// recogniser moves through its states; every state it sets (also the same one again) is reported
// to StateUpdated. Once the gesture has ended or failed and no touch is down any more, the
// recogniser goes back to Possible without a report.
//
// The focus is the centre of the tracked touches. Distances are reported in pixels and can be
// converted to the library's units, where the shorter side of the screen measures UNITS_PER_SCREEN.
//
// A recogniser tracks every touch that is down (at most MAX_TOUCHES); gestures count them against
// their range of touch counts. Main thread only; nothing here allocates once set up.
class GestureRecognizer
{
public:
    static constexpr int MAX_TOUCHES = 10;
    static constexpr float UNITS_PER_SCREEN = 10.0f;
    static constexpr int MAX_SIMULTANEOUS = 4;

    using StateUpdatedHandler = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    // A recogniser destroyed while registered leaves its dispatcher first.
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    GestureRecognizerState State() const { return m_state; }
    StateUpdatedHandler StateUpdated;

    int MinimumNumberOfTouchesToTrack = 1;
    int MaximumNumberOfTouchesToTrack = 1;

    float FocusX() const { return m_focus.x; }
    float FocusY() const { return m_focus.y; }
    // Focus movement since the last update, and since the focus was last reset.
    float DeltaX() const { return m_delta.x; }
    float DeltaY() const { return m_delta.y; }
    float DistanceX() const { return m_focus.x - m_startFocus.x; }
    float DistanceY() const { return m_focus.y - m_startFocus.y; }
    int TrackedTouchCount() const { return m_touchCount; }
    const GestureTouch& TrackedTouch(int index) const { return m_touches[static_cast<size_t>(index)]; }
    bool TrackedTouchCountIsWithinRange() const
    {
        return m_touchCount >= MinimumNumberOfTouchesToTrack && m_touchCount <= MaximumNumberOfTouchesToTrack;
    }

    // Pixels on the current screen to the library's units.
    static float DistanceToUnits(float pixels);
    static void SetScreenSize(int width, int height);

    // Lets this recogniser and `other` execute at the same time (both ways). Without it, a
    // recogniser that would begin while another registered one executes fails instead.
    void AllowSimultaneousExecution(GestureRecognizer& other);
    bool CanExecuteWith(const GestureRecognizer& other) const;

    // --- called by the dispatcher ----------------------------------------------------------
    void ProcessTouchesBegan(const GestureTouch* touches, int count);
    void ProcessTouchesMoved(const GestureTouch* touches, int count);
    void ProcessTouchesEnded(const GestureTouch* touches, int count);
    // Forgets every touch and goes back to Possible (unregistering does this).
    void Reset();

protected:
    virtual void TouchesBegan() {}
    virtual void TouchesMoved() {}
    virtual void TouchesEnded() {}

    // Recomputes the focus from the tracked touches. Returns true when the focus is calculated for
    // the first time since a reset (then the deltas and distances are zero); `resetFocus` forces
    // that, as does a change in the number of touches.
    bool CalculateFocus(bool resetFocus);
    // Sets the state and reports it. Began while a registered recogniser that may not run with
    // this one executes becomes Failed.
    void SetState(GestureRecognizerState state);

private:
    friend class GestureDispatcher;

    int FindTouch(std::int64_t id) const;

    GestureRecognizerState m_state = GestureRecognizerState::Possible;
    std::array<GestureTouch, MAX_TOUCHES> m_touches{};
    int m_touchCount = 0;
    Vector2 m_focus;
    Vector2 m_previousFocus;
    Vector2 m_startFocus;
    int m_focusTouchCount = -1; // touches the focus was last calculated over; -1 after a reset
    Vector2 m_delta;
    std::array<const GestureRecognizer*, MAX_SIMULTANEOUS> m_simultaneous{};
    class GestureDispatcher* m_dispatcher = nullptr;
};

} // namespace tw
