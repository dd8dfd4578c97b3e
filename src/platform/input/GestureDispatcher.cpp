/*
 * Turns each frame's touches, or mouse input standing in for them, into began, moved and ended
 * lists and hands these to the registered recognisers. Process builds the frame's fingers,
 * SetFinger compares each with m_fingers from the frame before, and Dispatch delivers the lists.
 * m_fingers must therefore keep the old frame until all comparisons are done. Recognisers are not
 * owned: a dispatcher and its recognisers point at each other, and whichever is destroyed first
 * clears the link.
 */
#include "platform/input/GestureDispatcher.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw
{

namespace
{
// Not owned; null makes Current fall back to its default dispatcher.
GestureDispatcher* s_installed = nullptr;
} // namespace

GestureDispatcher::GestureDispatcher()
{
    m_gestures.reserve(MAX_GESTURES);
}

GestureDispatcher::~GestureDispatcher()
{
    // Recognisers may outlive the dispatcher, and their destructors call RemoveGesture through
    // this pointer unless it is null.
    for (GestureRecognizer* gesture : m_gestures)
    {
        gesture->m_dispatcher = nullptr;
    }
    if (s_installed == this)
    {
        s_installed = nullptr;
    }
}

GestureDispatcher& GestureDispatcher::Current()
{
    if (s_installed)
    {
        return *s_installed;
    }
    static GestureDispatcher s_default;
    return s_default;
}

void GestureDispatcher::Install(GestureDispatcher* dispatcher)
{
    s_installed = dispatcher;
}

void GestureDispatcher::AddGesture(GestureRecognizer& gesture)
{
    // Adding twice changes nothing, so a gesture under way is not reset.
    if (HasGesture(gesture))
    {
        return;
    }
    gesture.Reset();
    gesture.m_dispatcher = this;
    m_gestures.push_back(&gesture);
}

void GestureDispatcher::RemoveGesture(GestureRecognizer& gesture)
{
    const auto it = std::find(m_gestures.begin(), m_gestures.end(), &gesture);
    if (it == m_gestures.end())
    {
        return;
    }
    m_gestures.erase(it);
    gesture.m_dispatcher = nullptr;
    // Reset assigns the state directly, so leaving the dispatcher sends no state report.
    gesture.Reset();
}

bool GestureDispatcher::HasGesture(const GestureRecognizer& gesture) const
{
    return std::find(m_gestures.begin(), m_gestures.end(), &gesture) != m_gestures.end();
}

// Only Began and Executing block; a recogniser that has Ended or Failed but still waits for its
// fingers to lift does not.
bool GestureDispatcher::BlocksBeginning(const GestureRecognizer& gesture) const
{
    for (const GestureRecognizer* other : m_gestures)
    {
        if (other == &gesture || gesture.CanExecuteWith(*other))
        {
            continue;
        }
        const GestureRecognizerState state = other->State();
        if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Executing)
        {
            return true;
        }
    }
    return false;
}

void GestureDispatcher::BeginFrame(World& world)
{
    // Unscaled time, so the wheel pinch runs out at the same pace when the game is slowed.
    Process(InputSystem::Current(), world.Clock().unscaledDeltaTime);
}

void GestureDispatcher::SetFinger(int slot, std::int64_t id, const Vector2& position, bool down)
{
    // Compare with the finger of the same id last frame, wherever it was.
    GestureTouch touch{id, position, position, position};
    bool wasDown = false;
    for (const Finger& old : m_fingers)
    {
        if (old.down && old.touch.id == id)
        {
            wasDown = true;
            touch.previousPosition = old.touch.position;
            touch.startPosition = old.touch.startPosition;
        }
    }
    // Each call adds to at most one list; a finger held still adds to none.
    if (down && !wasDown)
    {
        m_began[static_cast<size_t>(m_beganCount++)] = touch;
    }
    else if (down && (touch.previousPosition.x != position.x || touch.previousPosition.y != position.y))
    {
        m_moved[static_cast<size_t>(m_movedCount++)] = touch;
    }
    else if (!down && wasDown)
    {
        m_ended[static_cast<size_t>(m_endedCount++)] = touch;
    }
    (void)slot;
}

void GestureDispatcher::Process(const InputSystem& input, float dt)
{
    m_beganCount = m_movedCount = m_endedCount = 0;
    std::array<Finger, GestureRecognizer::MAX_TOUCHES> current{};
    int count = 0;
    auto add = [&](std::int64_t id, const Vector2& position, bool down)
    {
        // This bound also covers m_began and m_moved, since each finger adds at most one entry to
        // them.
        if (count < static_cast<int>(current.size()))
        {
            SetFinger(count, id, position, down);
            current[static_cast<size_t>(count++)] = {{id, position, position, position}, down};
        }
    };
    if (input.TouchCount() > 0)
    {
        for (int i = 0; i < input.TouchCount(); ++i)
        {
            const Touch& touch = input.GetTouch(i);
            const bool down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled;
            add(touch.fingerId, touch.position, down);
        }
    }
    else if (input.HasMouse())
    {
        const Vector2 mouse = input.MousePosition();
        if (input.IsPressed(MouseButton::Left))
        {
            add(MOUSE_FINGER_ID, mouse, true);
        }
        if (input.WasPressedThisFrame(MouseButton::Right))
        {
            m_twistCentre = mouse;
        }
        if (input.IsPressed(MouseButton::Right))
        {
            // 90 pixels to the right make 45 degrees, which puts the second finger about (57, 57)
            // from the centre and the first one opposite.
            const float angle =
                (mouse.x - m_twistCentre.x) * MOUSE_TWIST_DEGREES * std::numbers::pi_v<float> / 180.0f;
            const Vector2 arm(std::cos(angle) * MOUSE_TWIST_RADIUS, std::sin(angle) * MOUSE_TWIST_RADIUS);
            add(MOUSE_FINGER_ID - 1, m_twistCentre - arm, true);
            add(MOUSE_FINGER_ID - 2, m_twistCentre + arm, true);
        }
        const float scroll = input.MouseScroll().y;
        if (scroll != 0.0f)
        {
            if (!m_wheelPinching)
            {
                // The fingers land this frame; the notch moves them in the next.
                m_wheelPinching = true;
                m_wheelDistance = WHEEL_PINCH_DISTANCE;
                m_twistCentre = mouse;
            }
            m_wheelIdle = 0.0f;
        }
        else if (m_wheelPinching)
        {
            m_wheelIdle += dt;
        }
        // After the pause the two fingers are simply not added, and the loop over m_fingers below
        // reports them as ended. With frames of 0.016 seconds that is the 19th without scrolling.
        if (m_wheelPinching && m_wheelIdle > WHEEL_RELEASE)
        {
            m_wheelPinching = false;
        }
        if (m_wheelPinching)
        {
            bool landed = false;
            for (const Finger& old : m_fingers)
            {
                landed = landed || (old.down && old.touch.id == MOUSE_FINGER_ID - 3);
            }
            if (landed)
            {
                // Notches multiply: one outward turns 200 into 220, a second makes 242, and one
                // inward undoes one outward. Without scrolling the factor is 1.
                m_wheelDistance *= std::pow(WHEEL_STEP, scroll);
            }
            const Vector2 arm(m_wheelDistance * 0.5f, 0.0f);
            add(MOUSE_FINGER_ID - 3, m_twistCentre - arm, true);
            add(MOUSE_FINGER_ID - 4, m_twistCentre + arm, true);
        }
    }
    // Fingers that were down and are gone now have lifted.
    for (const Finger& old : m_fingers)
    {
        if (!old.down)
        {
            continue;
        }
        // A finger present but no longer down was already put in m_ended by SetFinger; matching by
        // id alone keeps it from ending twice.
        bool present = false;
        for (int i = 0; i < count; ++i)
        {
            present = present || current[static_cast<size_t>(i)].touch.id == old.touch.id;
        }
        if (!present && m_endedCount < static_cast<int>(m_ended.size()))
        {
            m_ended[static_cast<size_t>(m_endedCount++)] = old.touch;
        }
    }
    // Keep each finger's start position for the next frame.
    for (int i = 0; i < count; ++i)
    {
        Finger& finger = current[static_cast<size_t>(i)];
        for (const Finger& old : m_fingers)
        {
            if (old.down && old.touch.id == finger.touch.id)
            {
                // The entry was built with the current position as its start, so a finger still
                // held gets its first position back.
                finger.touch.startPosition = old.touch.startPosition;
            }
        }
    }
    // Slots past count are default fingers with down false, so the next frame ignores them.
    m_fingers = current;
    Dispatch();
}

void GestureDispatcher::Dispatch()
{
    if (m_beganCount == 0 && m_movedCount == 0 && m_endedCount == 0)
    {
        return;
    }
    // A report may register or unregister recognisers: walk a copy and skip those that left.
    std::array<GestureRecognizer*, MAX_GESTURES> gestures{};
    // Only the first MAX_GESTURES in registration order are walked, which keeps the copy inside
    // its array. A recogniser added during a report is not in the copy and gets no touches from
    // this pass.
    const int count = std::min(static_cast<int>(m_gestures.size()), MAX_GESTURES);
    std::copy_n(m_gestures.begin(), count, gestures.begin());
    for (int i = 0; i < count; ++i)
    {
        GestureRecognizer* gesture = gestures[static_cast<size_t>(i)];
        // HasGesture is asked again before each list because a report caused by the previous one
        // may have unregistered this recogniser.
        if (m_beganCount > 0 && HasGesture(*gesture))
        {
            gesture->ProcessTouchesBegan(m_began.data(), m_beganCount);
        }
        if (m_movedCount > 0 && HasGesture(*gesture))
        {
            gesture->ProcessTouchesMoved(m_moved.data(), m_movedCount);
        }
        if (m_endedCount > 0 && HasGesture(*gesture))
        {
            gesture->ProcessTouchesEnded(m_ended.data(), m_endedCount);
        }
    }
}

} // namespace tw
