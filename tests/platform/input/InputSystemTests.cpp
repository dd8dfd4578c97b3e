/*
 * Feeds hand-made events to an InputSystem and checks what it answers within a frame and after
 * NextFrame. Handle changes the state at once, while NextFrame clears the per-frame flags and
 * deltas and moves touches to their next phase, so most checks depend on where that call stands.
 * Further tests attach TouchTrackControl objects, which turn a dragged finger into the vertical
 * stick value, and play a SimulatedInput script frame by frame.
 */
#include "platform/input/InputSystem.h"
#include "platform/input/SimulatedInput.h"
#include "platform/input/TouchTrackControl.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <vector>

namespace tw
{
namespace
{

// Pressed, released and held are separate answers. A key that goes down and up between two frames
// would be missed if the held state alone were kept, so both edges last until NextFrame.
TEST(InputSystemKeys, DownAndUpWithinOneFrameCountAsBothButLeaveTheKeyUp)
{
    InputSystem input;
    input.Handle(InputEvent::KeyDown(Key::LeftArrow));
    input.Handle(InputEvent::KeyUp(Key::LeftArrow));
    EXPECT_TRUE(input.WasPressedThisFrame(Key::LeftArrow));
    EXPECT_TRUE(input.WasReleasedThisFrame(Key::LeftArrow));
    EXPECT_FALSE(input.IsPressed(Key::LeftArrow));
    input.NextFrame();
    EXPECT_FALSE(input.WasPressedThisFrame(Key::LeftArrow));
    EXPECT_FALSE(input.WasReleasedThisFrame(Key::LeftArrow));
}

TEST(InputSystemKeys, HeldKeyPressesOnceAndAutoRepeatIsNoNewPress)
{
    InputSystem input;
    input.Handle(InputEvent::KeyDown(Key::Escape));
    EXPECT_TRUE(input.WasPressedThisFrame(Key::Escape));
    input.NextFrame();
    // This is the same event as the first press, so it is the key being held already that makes it
    // a repeat.
    input.Handle(InputEvent::KeyDown(Key::Escape)); // auto-repeat
    EXPECT_TRUE(input.IsPressed(Key::Escape));
    EXPECT_FALSE(input.WasPressedThisFrame(Key::Escape));
    input.NextFrame();
    input.Handle(InputEvent::KeyUp(Key::Escape));
    EXPECT_FALSE(input.IsPressed(Key::Escape));
    EXPECT_TRUE(input.WasReleasedThisFrame(Key::Escape));
    EXPECT_FALSE(input.IsPressed(Key::RightArrow)) << "other keys untouched";
}

// Absence hides the device state without erasing it: events handled earlier show again once the
// mouse is back.
TEST(InputSystemKeys, NoKeyboardOrMouseAnswersFalseAndZero)
{
    InputSystem input;
    input.Handle(InputEvent::KeyDown(Key::A));
    input.Handle(InputEvent::MouseDown(MouseButton::Left, {10, 20}));
    input.SetKeyboardPresent(false);
    input.SetMousePresent(false);
    EXPECT_FALSE(input.IsPressed(Key::A));
    EXPECT_FALSE(input.WasPressedThisFrame(Key::A));
    EXPECT_FALSE(input.IsPressed(MouseButton::Left));
    EXPECT_FALSE(input.WasPressedThisFrame(MouseButton::Left));
    EXPECT_EQ(input.MousePosition(), Vector2::Zero());
    // No event comes in between, so the position and the held button read below are the ones
    // stored before the mouse was marked absent.
    input.SetMousePresent(true);
    EXPECT_EQ(input.MousePosition(), Vector2(10, 20));
    EXPECT_TRUE(input.IsPressed(MouseButton::Left));
}

TEST(InputSystemMouse, ButtonsPositionDeltaAndWheelPerFrame)
{
    InputSystem input;
    input.Handle(InputEvent::MouseMove({100, 50}));
    input.NextFrame();
    input.Handle(InputEvent::MouseMove({110, 40}));
    // A button event carries a position too, and it moves the pointer like a move event does.
    input.Handle(InputEvent::MouseDown(MouseButton::Right, {120, 40}));
    input.Handle(InputEvent::MouseWheel({0, 1}));
    input.Handle(InputEvent::MouseWheel({0, 2}));
    EXPECT_EQ(input.MousePosition(), Vector2(120, 40));
    // Measured from the position at the end of the last frame: (120, 40) - (100, 50) = (20, -10),
    // over the move and the click together.
    EXPECT_EQ(input.MouseDelta(), Vector2(20, -10));
    // Wheel events within a frame add up: 1 + 2 = 3.
    EXPECT_EQ(input.MouseScroll(), Vector2(0, 3));
    EXPECT_TRUE(input.WasPressedThisFrame(MouseButton::Right));
    // The delta, the scroll and the press edge start afresh, while the held button carries over.
    input.NextFrame();
    EXPECT_EQ(input.MouseDelta(), Vector2::Zero());
    EXPECT_EQ(input.MouseScroll(), Vector2::Zero());
    EXPECT_TRUE(input.IsPressed(MouseButton::Right));
    EXPECT_FALSE(input.WasPressedThisFrame(MouseButton::Right));
}

// What one frame shows of the touches: (finger, phase) in list order.
std::vector<std::pair<std::int64_t, TouchPhase>> Touches(const InputSystem& input)
{
    std::vector<std::pair<std::int64_t, TouchPhase>> out;
    for (int i = 0; i < input.TouchCount(); ++i)
    {
        // Pairs in a list and not a map, because one finger id can be listed twice in a frame.
        out.emplace_back(input.GetTouch(i).fingerId, input.GetTouch(i).phase);
    }
    return out;
}

using Frame = std::vector<std::pair<std::int64_t, TouchPhase>>;

TEST(InputSystemTouches, PhasesFollowTheFingerFrameByFrame)
{
    InputSystem input;
    input.Handle(InputEvent::TouchDown(7, {10, 10}));
    input.Handle(InputEvent::TouchMove(7, {12, 10})); // moving in the landing frame stays Began
    EXPECT_EQ(Touches(input), (Frame{{7, TouchPhase::Began}}));
    EXPECT_EQ(input.GetTouch(0).delta, Vector2(2, 0));

    input.NextFrame();
    // A touch that gets no event in a frame is still listed, as Stationary with no delta.
    EXPECT_EQ(Touches(input), (Frame{{7, TouchPhase::Stationary}}));
    EXPECT_EQ(input.GetTouch(0).delta, Vector2::Zero());

    input.NextFrame();
    input.Handle(InputEvent::TouchDown(8, {50, 50}));
    input.Handle(InputEvent::TouchMove(7, {20, 30}));
    // The list keeps the order of landing: finger 7 stays first although its move was handled
    // after finger 8 came down.
    EXPECT_EQ(Touches(input), (Frame{{7, TouchPhase::Moved}, {8, TouchPhase::Began}}));
    // From (12, 10), where the landing frame left it, to (20, 30). The start position stays at the
    // landing point (10, 10), not at the first move.
    EXPECT_EQ(input.GetTouch(0).delta, Vector2(8, 20));
    EXPECT_EQ(input.GetTouch(0).startPosition, Vector2(10, 10));

    input.NextFrame();
    input.Handle(InputEvent::TouchUp(7, {20, 30}));
    input.Handle(InputEvent::TouchCancel(8, {50, 50}));
    // Lifted and cancelled touches stay listed for the frame in which they end, so a reader that
    // polls once a frame can see the ending.
    EXPECT_EQ(Touches(input), (Frame{{7, TouchPhase::Ended}, {8, TouchPhase::Cancelled}}));
    input.Handle(InputEvent::TouchMove(7, {99, 99}));
    EXPECT_EQ(input.GetTouch(0).position, Vector2(20, 30)) << "a lifted touch takes no more events";

    input.NextFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

// A touch shows one phase a frame, so a lift in the landing frame is held back: Began is shown
// first and Ended in the next frame. The finger id can land again meanwhile and gets an entry of
// its own.
TEST(InputSystemTouches, ATapWithinOneFrameBeginsThenEndsNextFrame)
{
    InputSystem input;
    input.Handle(InputEvent::TouchDown(1, {5, 5}));
    input.Handle(InputEvent::TouchUp(1, {5, 5}));
    input.Handle(InputEvent::TouchDown(1, {9, 9})); // the same finger id lands again
    EXPECT_EQ(Touches(input), (Frame{{1, TouchPhase::Began}, {1, TouchPhase::Began}}));
    input.NextFrame();
    // The first entry now shows its delayed end, while the second, still down at (9, 9), goes on
    // as Stationary.
    EXPECT_EQ(Touches(input), (Frame{{1, TouchPhase::Ended}, {1, TouchPhase::Stationary}}));
    input.NextFrame();
    EXPECT_EQ(Touches(input), (Frame{{1, TouchPhase::Stationary}}));
    EXPECT_EQ(input.GetTouch(0).position, Vector2(9, 9));
}

TEST(InputSystemTouches, FingersBeyondTheLimitAndUnknownFingersAreIgnored)
{
    InputSystem input;
    // Sends two landings more than the limit; the surplus ones must be dropped without pushing out
    // touches already listed.
    for (int i = 0; i < InputSystem::MAX_TOUCHES + 2; ++i)
    {
        input.Handle(InputEvent::TouchDown(i, {0, 0}));
    }
    input.Handle(InputEvent::TouchUp(99, {0, 0}));
    EXPECT_EQ(input.TouchCount(), InputSystem::MAX_TOUCHES);
}

TEST(InputSystemTouches, TrackingOffDropsTouchesAndIgnoresNewOnes)
{
    InputSystem input;
    input.Handle(InputEvent::TouchDown(1, {0, 0}));
    input.SetTouchTrackingEnabled(false);
    // Turning tracking off empties the list at once, with no Ended phase and no wait for
    // NextFrame.
    EXPECT_EQ(input.TouchCount(), 0);
    input.Handle(InputEvent::TouchDown(2, {0, 0}));
    EXPECT_EQ(input.TouchCount(), 0);
    input.SetTouchTrackingEnabled(true);
    input.Handle(InputEvent::TouchDown(3, {0, 0}));
    // Neither finger 1, dropped earlier, nor finger 2, which landed while tracking was off, comes
    // back.
    EXPECT_EQ(Touches(input), (Frame{{3, TouchPhase::Began}}));
}

TEST(InputSystemTouches, MouseActsAsTouchOnlyWhenAskedAndNeverForTouchMadeMouseEvents)
{
    InputSystem input;
    input.Handle(InputEvent::MouseDown(MouseButton::Left, {3, 4}));
    EXPECT_EQ(input.TouchCount(), 0) << "off by default";
    input.Handle(InputEvent::MouseUp(MouseButton::Left, {3, 4}));
    input.NextFrame();

    input.SetMouseActsAsTouch(true);
    InputEvent fromTouch = InputEvent::MouseDown(MouseButton::Left, {1, 1});
    fromTouch.fromTouch = true;
    input.Handle(fromTouch);
    EXPECT_EQ(input.TouchCount(), 0) << "a mouse event made up from a touch is no second touch";
    // The same event turned into a release, so that the left button is up again before the real
    // press further down.
    fromTouch.type = InputEventType::MouseButtonUp;
    input.Handle(fromTouch);
    input.NextFrame();

    input.Handle(InputEvent::MouseDown(MouseButton::Right, {3, 4}));
    EXPECT_EQ(input.TouchCount(), 0) << "only the left button";
    // The right button is still held here, and that does not keep the left press from becoming a
    // touch.
    input.Handle(InputEvent::MouseDown(MouseButton::Left, {3, 4}));
    EXPECT_EQ(Touches(input), (Frame{{InputSystem::MOUSE_TOUCH_ID, TouchPhase::Began}}));
    input.NextFrame();
    input.Handle(InputEvent::MouseMove({6, 8}));
    EXPECT_EQ(Touches(input), (Frame{{InputSystem::MOUSE_TOUCH_ID, TouchPhase::Moved}}));
    // The movement is counted from the press at (3, 4) to (6, 8).
    EXPECT_EQ(input.GetTouch(0).delta, Vector2(3, 4));
    input.NextFrame();
    input.Handle(InputEvent::MouseUp(MouseButton::Left, {6, 8}));
    EXPECT_EQ(Touches(input), (Frame{{InputSystem::MOUSE_TOUCH_ID, TouchPhase::Ended}}));
}

TEST(InputSystemGamepads, HotPlugButtonsAndTheCurrentController)
{
    // Set up before the first event, so that the connection messages are captured.
    test::LogCapture log;
    InputSystem input;
    EXPECT_EQ(input.CurrentGamepad(), nullptr);
    // A button press from an unknown controller is dropped and not kept for later: Back still
    // reads as up once pad 5 is connected.
    input.Handle(InputEvent::GamepadButtonDown(5, GamepadButton::Back)); // not connected: ignored
    input.Handle(InputEvent::GamepadAdded(5, "Pad A"));
    input.Handle(InputEvent::GamepadAdded(5, "Pad A")); // twice: still one
    input.Handle(InputEvent::GamepadAdded(9, "Pad B"));
    ASSERT_EQ(input.GamepadCount(), 2);
    EXPECT_EQ(input.CurrentGamepad()->Name(), "Pad B") << "the one connected last";
    EXPECT_FALSE(input.FindGamepad(5)->IsPressed(GamepadButton::Back));

    // A button press makes its pad the current one, even though pad 9 was connected later.
    input.Handle(InputEvent::GamepadButtonDown(5, GamepadButton::Action2));
    EXPECT_EQ(input.CurrentGamepad()->InstanceId(), 5) << "the one used last";
    // Pressed as Action2 and read as East: both names stand for the same button.
    EXPECT_TRUE(input.CurrentGamepad()->IsPressed(GamepadButton::East));
    EXPECT_TRUE(input.CurrentGamepad()->WasPressedThisFrame(GamepadButton::East));
    // A deflection of 0.05 is too small to make pad 9 current.
    input.Handle(InputEvent::GamepadAxisMotion(9, GamepadAxis::LeftX, 0.05f));
    EXPECT_EQ(input.CurrentGamepad()->InstanceId(), 5) << "stick noise does not take over";
    input.NextFrame();
    EXPECT_TRUE(input.CurrentGamepad()->IsPressed(GamepadButton::East));
    EXPECT_FALSE(input.CurrentGamepad()->WasPressedThisFrame(GamepadButton::East));

    input.Handle(InputEvent::GamepadRemoved(5));
    EXPECT_EQ(input.GamepadCount(), 1);
    // With the current pad gone, the remaining one takes its place.
    EXPECT_EQ(input.CurrentGamepad()->InstanceId(), 9);
    // The same instance id returns after pad 5 was removed with East held; the press must not
    // survive the removal.
    input.Handle(InputEvent::GamepadAdded(5, "Pad A"));
    EXPECT_FALSE(input.FindGamepad(5)->IsPressed(GamepadButton::East)) << "plugged in again: fresh state";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "game controller connected: Pad A"));
}

TEST(InputSystemStick, ControllerLeftStickIsTheVerticalAxisOfTheCurrentController)
{
    InputSystem input;
    input.Handle(InputEvent::GamepadAdded(1, "Pad"));
    input.Handle(InputEvent::GamepadAxisMotion(1, GamepadAxis::LeftY, 0.75f));
    EXPECT_FLOAT_EQ(input.LeftStickVertical(), 0.75f);
    // The value and the change flag part ways at NextFrame: the stick keeps 0.75, the flag goes
    // back to false.
    EXPECT_TRUE(input.LeftStickVerticalChangedThisFrame());
    input.NextFrame();
    EXPECT_FLOAT_EQ(input.LeftStickVertical(), 0.75f) << "a held stick keeps its value";
    EXPECT_FALSE(input.LeftStickVerticalChangedThisFrame());
}

// track is built on input, so input has to be declared first; it is then also destroyed last.
struct TrackFixture : ::testing::Test
{
    InputSystem input;
    TouchTrackControl track{input};

    void SetUp() override { track.SetActiveArea(Rect(0, 0, 800, 600)); }
};

TEST_F(TrackFixture, DragInsideTheAreaDrivesTheStickByItsMovementPerFrame)
{
    // A negative scale turns a downward drag into a positive stick value.
    track.SetScale(-0.5f);
    input.Handle(InputEvent::TouchDown(3, {100, 300}));
    EXPECT_TRUE(track.IsTracking());
    EXPECT_FALSE(input.LeftStickVerticalChangedThisFrame()) << "landing is no movement";
    input.NextFrame();
    input.Handle(InputEvent::TouchMove(3, {105, 280}));
    input.Handle(InputEvent::TouchMove(3, {110, 260}));
    EXPECT_TRUE(input.LeftStickVerticalChangedThisFrame());
    // The finger goes from y = 300 through 280 to 260, so -40 * -0.5 = 20. The sideways movement
    // does not count.
    EXPECT_FLOAT_EQ(input.LeftStickVertical(), 20.0f) << "both moves of the frame, times the scale";
    input.NextFrame();
    input.Handle(InputEvent::TouchMove(3, {110, 250}));
    // Measured from the last frame's end: (250 - 260) * -0.5 = 5.
    EXPECT_FLOAT_EQ(input.LeftStickVertical(), 5.0f);
    input.NextFrame();
    // Unlike a held controller stick, a dragged finger gives movement and not a position, so a
    // frame without a move reads 0. Going from 5 to 0 is a change; staying at 0 in the next frame
    // is not.
    EXPECT_TRUE(input.LeftStickVerticalChangedThisFrame()) << "falls back to 0 as a change";
    EXPECT_FLOAT_EQ(input.LeftStickVertical(), 0.0f);
    input.NextFrame();
    EXPECT_FALSE(input.LeftStickVerticalChangedThisFrame());
    input.Handle(InputEvent::TouchUp(3, {110, 250}));
    // Tracking stops with the lift itself, while the touch stays listed until NextFrame.
    EXPECT_FALSE(track.IsTracking());
    input.NextFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(TrackFixture, TouchesThatBeginOutsideTheAreaOrAfterTheTrackedOneAreIgnored)
{
    input.Handle(InputEvent::TouchDown(1, {790, 300}));
    input.Handle(InputEvent::TouchDown(2, {850, 300})); // right of the area
    input.NextFrame();
    // What counts is where a touch lands, not where it is now.
    input.Handle(InputEvent::TouchMove(2, {700, 200})); // moves into the area: still ignored
    EXPECT_FALSE(input.LeftStickVerticalChangedThisFrame());
    input.Handle(InputEvent::TouchDown(4, {10, 10})); // a second finger inside
    input.Handle(InputEvent::TouchMove(4, {10, 50}));
    EXPECT_FALSE(input.LeftStickVerticalChangedThisFrame());
    EXPECT_EQ(track.TrackedFinger(), 1);
    input.Handle(InputEvent::TouchMove(1, {790, 310}));
    // The move from 300 to 310 gives 10, so without SetScale the scale is 1. The 40 pixels of
    // finger 4 in the same frame are not added.
    EXPECT_FLOAT_EQ(input.LeftStickVertical(), 10.0f);
}

TEST(TouchTrackControlLifetime, ControlsDetachBothWaysAndExtraOnesStayInert)
{
    test::LogCapture log;
    // Held by pointer so that the test can destroy it before the controls.
    auto input = std::make_unique<InputSystem>();
    std::vector<std::unique_ptr<TouchTrackControl>> controls;
    // One control more than the input system accepts: the last is refused with a logged error, yet
    // it can still be used and destroyed.
    for (int i = 0; i < InputSystem::MAX_TRACK_CONTROLS + 1; ++i)
    {
        controls.push_back(std::make_unique<TouchTrackControl>(*input));
        controls.back()->SetActiveArea(Rect(0, 0, 100, 100));
    }
    EXPECT_EQ(log.Errors(), 1);
    input->Handle(InputEvent::TouchDown(1, {5, 5}));
    // The controls share one area, so the order of registration decides who gets the finger.
    EXPECT_TRUE(controls[0]->IsTracking());
    EXPECT_FALSE(controls[1]->IsTracking()) << "the first control claimed the finger";
    input->Handle(InputEvent::TouchMove(1, {5, 9}));
    // From y = 5 to 9 is 4; it would be a multiple of that if the other controls added the same
    // finger.
    EXPECT_FLOAT_EQ(input->LeftStickVertical(), 4.0f) << "one claimed finger feeds the axis once";
    input->NextFrame();
    // Two steps are needed: the first lets the axis fall back to 0, which counts as a change, and
    // the second clears that flag. A change seen below could then come only from the next move.
    input->NextFrame();
    controls[0].reset(); // unregisters
    input->Handle(InputEvent::TouchMove(1, {5, 20}));
    // Finger 1 is still down, but no other control adopts it when its owner goes; a new landing is
    // needed.
    EXPECT_FALSE(input->LeftStickVerticalChangedThisFrame());
    input->Handle(InputEvent::TouchDown(2, {5, 5}));
    EXPECT_TRUE(controls[1]->IsTracking());
    EXPECT_FALSE(controls.back()->IsTracking()) << "the extra control never registered";
    input.reset();
    controls.clear(); // controls that outlive their input system must not touch it
}

TEST(SimulatedInputScript, FeedsEachFrameItsEventsInQueueOrder)
{
    SimulatedInput script;
    // Queued ahead of the events for frame 1, so the script has to go by frame number and not by
    // the order of the calls.
    script.PressKey(2, Key::Space); // down and up in frame 2
    script.Tap(1, 4, {10, 10}, 2);  // frames 1 to 3
    script.Queue(1, InputEvent::KeyDown(Key::A));
    InputSystem input;
    std::vector<std::string> seen;
    // Frames 0 and 4 have no events, which shows that nothing arrives early or lingers after the
    // tap.
    for (std::uint64_t frame = 0; frame < 5; ++frame)
    {
        // Feed comes before the reads and NextFrame after them, or the press edges would be gone
        // before they are checked.
        script.Feed(input, frame);
        std::string s;
        s += input.WasPressedThisFrame(Key::A) ? "A" : "";
        s += input.WasPressedThisFrame(Key::Space) && input.WasReleasedThisFrame(Key::Space) ? "S" : "";
        for (int i = 0; i < input.TouchCount(); ++i)
        {
            // Uses the numeric value of the phase as an index into the digits, so reordering the
            // TouchPhase values would change the expected strings.
            s += "0123456789"[static_cast<int>(input.GetTouch(i).phase)];
        }
        seen.push_back(s);
        input.NextFrame();
    }
    // Touch phase digits: 0 Began, 2 Stationary, 3 Ended.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "A0", "S2", "3", ""}));
    // True once the last queued event, the lift in frame 3, has been fed.
    EXPECT_TRUE(script.Finished());
}

} // namespace
} // namespace tw
