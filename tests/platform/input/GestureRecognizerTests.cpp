/*
 * Runs the pan, scale and rotate recognisers through a real dispatcher with scripted frames of raw
 * touch and mouse events, and checks the states and values they report. A GestureRig holds the
 * input system, the dispatcher and one recogniser, whose callback appends to the rig's records. A
 * frame goes events first, then dispatch, then the step to the next input frame. The tests cover
 * single gestures, the size and sign of the reported changes, two recognisers in conflict, and the
 * mouse standing in for fingers.
 */
#include "platform/input/GestureDispatcher.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PanGestureRecognizer.h"
#include "platform/input/RotateGestureRecognizer.h"
#include "platform/input/ScaleGestureRecognizer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// Fixed time step in seconds handed to the dispatcher, so thirty frames are half a second of
// gesture time however fast the test runs.
constexpr float FRAME = 1.0f / 60.0f;
using State = GestureRecognizerState;

// Feeds frames of raw input to a dispatcher and records every state a recogniser reports, with
// the update's value (scale multiplier, rotation in degrees) for the executing ones.
struct GestureRig
{
    // The screen size is set through the class and not through an object, so it is shared state.
    // Setting it in the constructor keeps a test from depending on what ran before it.
    GestureRig()
    {
        GestureRecognizer::SetScreenSize(1280, 720); // 72 pixels to the unit
        // An absent mouse answers with a zero position and no buttons, which would leave the mouse
        // tests without input.
        input.SetMousePresent(true);
    }

    // Takes over the recogniser, hooks its callback and then registers it, so the first dispatched
    // frame is already recorded. The callback captures this, so the rig must not be copied or
    // moved afterwards. There is one owned slot: a second call would release the first recogniser.
    template <typename T> T& Use(std::unique_ptr<T> made)
    {
        // Moving the unique_ptr leaves the object where it is, so this reference stays good after
        // ownership passes to owned.
        T& gesture = *made;
        gesture.StateUpdated = [this](GestureRecognizer& g)
        {
            states.push_back(g.State());
            // A Began update adds nothing to the totals, so the executing updates alone must
            // account for the whole movement.
            if (g.State() == State::Executing)
            {
                if (auto* scale = dynamic_cast<ScaleGestureRecognizer*>(&g))
                {
                    product *= scale->ScaleMultiplier();
                }
                if (auto* rotate = dynamic_cast<RotateGestureRecognizer*>(&g))
                {
                    degrees += rotate->RotationRadiansDelta() * 180.0f / std::numbers::pi_v<float>;
                }
            }
        };
        dispatcher.AddGesture(gesture);
        owned = std::move(made);
        return gesture;
    }
    // Plays one frame; an empty list is a frame in which nothing happens. Process must run before
    // NextFrame, because NextFrame turns a fresh Began into Stationary and drops touches that have
    // ended.
    void Frame(const std::vector<InputEvent>& events)
    {
        for (const InputEvent& e : events)
        {
            input.Handle(e);
        }
        dispatcher.Process(input, FRAME);
        input.NextFrame();
    }

    InputSystem input;
    GestureDispatcher dispatcher;
    // Declared after the dispatcher, so it is destroyed first, while the dispatcher still exists.
    std::shared_ptr<GestureRecognizer> owned;
    std::vector<State> states;
    // Multipliers accumulate from 1 and turns from 0, the values that mean no change.
    float product = 1.0f;
    float degrees = 0.0f;
};

// Down, Move and Up share one signature so that Pair can take them as a function pointer.
InputEvent Down(int finger, float x, float y)
{
    return InputEvent::TouchDown(finger, {x, y});
}
InputEvent Move(int finger, float x, float y)
{
    return InputEvent::TouchMove(finger, {x, y});
}
InputEvent Up(int finger, float x, float y)
{
    return InputEvent::TouchUp(finger, {x, y});
}
// Two fingers about (640, 360) at half-distance r, the line between them turned by `degrees`.
std::vector<InputEvent> Pair(InputEvent (*make)(int, float, float), float r, float degrees)
{
    // With r = 100 and 0 degrees the fingers are at (540, 360) and (740, 360). At 30 degrees
    // finger 2 is at about (726.6, 410) and finger 1 opposite it at (553.4, 310).
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {make(1, 640 - r * std::cos(a), 360 - r * std::sin(a)),
            make(2, 640 + r * std::cos(a), 360 + r * std::sin(a))};
}

enum class Kind
{
    Pan,
    Scale,
    Rotate
};

struct SequenceCase
{
    const char* rule;
    Kind kind;
    std::vector<std::vector<InputEvent>> frames;
    // The states passed to the callback. The final return to Possible is not among them, so the
    // test reads it from the recogniser itself.
    std::vector<State> expected;
};

TEST(GestureRecognizers, StateMachinesFollowTheTouchSequences)
{
    // At 72 pixels to the unit the pan threshold of 0.2 units is 14.4 pixels: a 10 pixel move
    // falls short and one of 20 begins. The move that crosses the threshold reports Began, so
    // Executing needs a further move. A lone finger leaves the pinch silent, with an empty list,
    // while two fingers that do too little make it report Failed.
    const std::vector<SequenceCase> cases = {
        {"a touch that lifts before the threshold fails the pan",
         Kind::Pan,
         {{Down(1, 100, 100)}, {Move(1, 110, 100)}, {Up(1, 110, 100)}},
         {State::Failed}},
        {"a drag past 0.2 units begins, executes on every move and ends on the lift",
         Kind::Pan,
         {{Down(1, 100, 100)}, {Move(1, 120, 100)}, {Move(1, 160, 100)}, {Up(1, 160, 100)}},
         {State::Began, State::Executing, State::Ended}},
        {"two fingers are outside a one-finger pan's range",
         Kind::Pan,
         {{Down(1, 100, 100), Down(2, 300, 100)},
          {Move(1, 150, 100), Move(2, 350, 100)},
          {Up(1, 150, 100), Up(2, 350, 100)}},
         {State::Failed}},
        {"a spread past the threshold scales",
         Kind::Scale,
         {Pair(Down, 100, 0), Pair(Move, 150, 0), Pair(Move, 200, 0), Pair(Up, 200, 0)},
         {State::Began, State::Executing, State::Ended}},
        {"one finger never scales",
         Kind::Scale,
         {{Down(1, 100, 100)}, {Move(1, 300, 300)}, {Up(1, 300, 300)}},
         {}},
        {"two fingers that lift without spreading fail the pinch",
         Kind::Scale,
         {Pair(Down, 100, 0), Pair(Move, 101, 0), Pair(Up, 101, 0)},
         {State::Failed}},
        {"a twist past two degrees rotates",
         Kind::Rotate,
         {Pair(Down, 100, 0), Pair(Move, 100, 10), Pair(Move, 100, 30), Pair(Up, 100, 30)},
         {State::Began, State::Executing, State::Ended}},
        {"a twist of one degree is no rotation",
         Kind::Rotate,
         {Pair(Down, 100, 0), Pair(Move, 100, 1), Pair(Up, 100, 1)},
         {State::Failed}},
    };
    for (const SequenceCase& c : cases)
    {
        // A new rig for each case, so no states or touches carry over.
        GestureRig rig;
        GestureRecognizer* gesture = nullptr;
        switch (c.kind)
        {
        case Kind::Pan:
            gesture = &rig.Use(std::make_unique<PanGestureRecognizer>());
            break;
        case Kind::Scale:
            gesture = &rig.Use(std::make_unique<ScaleGestureRecognizer>());
            break;
        case Kind::Rotate:
            gesture = &rig.Use(std::make_unique<RotateGestureRecognizer>());
            break;
        }
        for (const auto& frame : c.frames)
        {
            rig.Frame(frame);
        }
        // A lifted touch is still listed as Ended in the frame of its lift, so the recogniser gets
        // one more frame with no touches before its state is read.
        rig.Frame({}); // the lifted touches leave
        EXPECT_EQ(rig.states, c.expected) << c.rule;
        EXPECT_EQ(gesture->State(), State::Possible)
            << c.rule << ": back to Possible once every finger is up";
    }
}

TEST(GestureRecognizers, ExecutingUpdatesCarryTheWholeSpreadAndTurn)
{
    GestureRig pinch;
    pinch.Use(std::make_unique<ScaleGestureRecognizer>());
    for (float r : {100.0f, 130.0f, 170.0f, 200.0f})
    {
        // The exact float comparison holds because r is a copy of the same literal. The first
        // value lands the fingers and the others move them.
        pinch.Frame(Pair(r == 100.0f ? Down : Move, r, 0));
    }
    // The half-distance goes from 100 to 200, so the product must be 200 / 100 = 2, including the
    // part covered before the first executing update.
    EXPECT_NEAR(pinch.product, 2.0f, 1e-4f) << "the executing multipliers multiply to the whole spread";

    GestureRig twist;
    twist.Use(std::make_unique<RotateGestureRecognizer>());
    for (float degrees : {0.0f, 5.0f, 20.0f, 45.0f})
    {
        twist.Frame(Pair(degrees == 0.0f ? Down : Move, 120, degrees));
    }
    // The steps of 5, 15 and 25 degrees sum to 45. The fingers are not lifted, so the total is
    // complete while the gesture still runs.
    EXPECT_NEAR(twist.degrees, 45.0f, 1e-3f) << "anticlockwise on screen is positive, and nothing is lost";

    GestureRig back;
    back.Use(std::make_unique<RotateGestureRecognizer>());
    for (float degrees : {0.0f, -5.0f, -20.0f, -45.0f})
    {
        back.Frame(Pair(degrees == 0.0f ? Down : Move, 120, degrees));
    }
    EXPECT_NEAR(back.degrees, -45.0f, 1e-3f) << "clockwise is negative";
}

TEST(GestureRecognizers, OneMayNotBeginWhileAnotherExecutesUnlessAllowed)
{
    for (const bool allowed : {false, true})
    {
        GestureRig rig;
        auto& scale = rig.Use(std::make_unique<ScaleGestureRecognizer>());
        // Kept outside Use, which would replace the pinch recogniser in the rig's single slot.
        auto rotate = std::make_unique<RotateGestureRecognizer>();
        std::vector<State> rotateStates;
        rotate->StateUpdated = [&](GestureRecognizer& g)
        {
            rotateStates.push_back(g.State());
        };
        rig.dispatcher.AddGesture(*rotate);
        if (allowed)
        {
            // The permission is given on the pinch, which starts first, and names the rotation
            // that may join it.
            scale.AllowSimultaneousExecution(*rotate);
        }
        rig.Frame(Pair(Down, 100, 0));
        // The line between the fingers does not turn here, so the rotation has no reason to begin
        // yet.
        rig.Frame(Pair(Move, 150, 0));  // the pinch begins
        rig.Frame(Pair(Move, 200, 20)); // and then the fingers twist too
        ASSERT_FALSE(rotateStates.empty());
        EXPECT_EQ(rotateStates.front(), allowed ? State::Began : State::Failed)
            << (allowed ? "allowed, both run" : "a twist during a pinch fails without permission");
        // rotate is declared after rig and so destroyed before it; it has to leave the dispatcher
        // while both exist.
        rig.dispatcher.RemoveGesture(*rotate);
    }
}

TEST(GestureRecognizers, TheMouseStandsInForFingers)
{
    {
        GestureRig rig;
        rig.Use(std::make_unique<PanGestureRecognizer>());
        rig.Frame({InputEvent::MouseMove({100, 100}), InputEvent::MouseDown(MouseButton::Left, {100, 100})});
        rig.Frame({InputEvent::MouseMove({150, 100})});
        rig.Frame({InputEvent::MouseMove({200, 100})});
        rig.Frame({InputEvent::MouseUp(MouseButton::Left, {200, 100})});
        EXPECT_EQ(rig.states, (std::vector<State>{State::Began, State::Executing, State::Ended}))
            << "a left drag pans";
    }
    {
        GestureRig rig;
        rig.Use(std::make_unique<RotateGestureRecognizer>());
        rig.Frame({InputEvent::MouseMove({400, 300}), InputEvent::MouseDown(MouseButton::Right, {400, 300})});
        rig.Frame({InputEvent::MouseMove({420, 300})});
        // The pointer goes from 400 to 460 in two moves, 60 pixels in all, which at half a degree
        // a pixel is 30 degrees. The 20 pixels of the first move must be in the total.
        rig.Frame({InputEvent::MouseMove({460, 300})});
        EXPECT_NEAR(rig.degrees, 60.0f * GestureDispatcher::MOUSE_TWIST_DEGREES, 1e-3f)
            << "a right drag twists by half a degree a pixel";
    }
    {
        GestureRig rig;
        rig.Use(std::make_unique<ScaleGestureRecognizer>());
        InputEvent wheel;
        wheel.type = InputEventType::MouseWheel;
        // For a wheel event the position field carries the scroll amount and not a place on the
        // screen.
        wheel.position = {0.0f, 1.0f};
        rig.Frame({InputEvent::MouseMove({640, 360}), wheel}); // the fingers land
        rig.Frame({wheel});                                    // the pinch begins
        rig.Frame({wheel});
        // A wheel has no lift event, so the pinch has to end by itself once the notches stop; half
        // a second of idle frames gives it time.
        for (int i = 0; i < 30; ++i)
        {
            rig.Frame({});
        }
        EXPECT_EQ(rig.states, (std::vector<State>{State::Began, State::Executing, State::Ended}));
        // Three notches make two steps, because the first one only lands the fingers at their
        // starting distance.
        EXPECT_NEAR(rig.product, GestureDispatcher::WHEEL_STEP * GestureDispatcher::WHEEL_STEP, 1e-3f)
            << "each notch away from the user spreads by one step";
    }
}

} // namespace
} // namespace tw
