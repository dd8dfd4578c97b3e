/*
 * Feeds key, mouse, touch, gamepad and real SDL events to an input system and checks the back
 * actions and input queries that result. Listeners append a letter to `calls`, so one string shows
 * both how often and in which order they ran. Back actions are carried out while the world steps,
 * so a test handles events first and steps afterwards, whereas InputUtility sees an event at once.
 * The installed input system and the listener list are static, which is why the fixture sets them
 * up and clears them around each test.
 */
#include "input/HardwareBackButton.h"
#include "input/InputUtility.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace tw
{
namespace
{

constexpr float DT = 1.0f / 60.0f;

// A world stepped frame by frame with its own input system installed; events handled between two
// Steps belong to the second.
struct InputWorld : ::testing::Test
{
    World world;
    InputSystem input;
    std::string calls;

    InputWorld()
    {
        world.MakeCurrent();
        InputSystem::Install(&input);
        world.AddSystem(&input);
        // Drops listeners that earlier code may have left in the static list.
        HardwareBackButton::Reset();
    }
    ~InputWorld() override
    {
        // The listeners hold a pointer to this fixture, so they must be gone before it is.
        HardwareBackButton::Reset();
        // `input` is declared after `world` and is therefore destroyed first; the world must not
        // keep a pointer to it by then.
        world.RemoveSystem(&input);
        InputSystem::Install(nullptr);
    }
    // A listener that records its name and answers `handles`.
    void Listen(char name, bool handles)
    {
        // Registration order matters, as the chain asks listeners in the order in which they were
        // added.
        HardwareBackButton::RegisterListener(
            [this, name, handles]
            {
                calls += name;
                return handles;
            });
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            world.Step(DT);
        }
    }
};

TEST_F(InputWorld, BackChainStopsAtTheFirstListenerThatHandlesIt)
{
    // a declines, b handles the action, and c is never asked, which gives "ab".
    Listen('a', false);
    Listen('b', true);
    Listen('c', true);
    Step();
    EXPECT_EQ(calls, "") << "no back action, no call";
    input.Handle(InputEvent::KeyDown(Key::Escape));
    Step();
    EXPECT_EQ(calls, "ab");
}

TEST_F(InputWorld, EscapeFiresOncePerPressHoweverLongItIsHeld)
{
    Listen('x', true);
    input.Handle(InputEvent::KeyDown(Key::Escape));
    // Escape counts on the press alone, so five frames of holding give one call.
    Step(5);
    EXPECT_EQ(calls, "x");
    input.Handle(InputEvent::KeyUp(Key::Escape));
    Step();
    input.Handle(InputEvent::KeyDown(Key::Escape));
    input.Handle(InputEvent::KeyUp(Key::Escape)); // a press within one frame still counts
    // The second frame shows that the short press is not counted again.
    Step(2);
    EXPECT_EQ(calls, "xx");
    input.Handle(InputEvent::KeyDown(Key::Back)); // a system back key acts as Escape
    Step(2);
    EXPECT_EQ(calls, "xxx");
}

TEST_F(InputWorld, ControllerBackAndAction2FireInEveryFrameOfTheHold)
{
    test::LogCapture log;
    Listen('x', true);
    input.Handle(InputEvent::GamepadAdded(1, "Pad"));
    input.Handle(InputEvent::GamepadButtonDown(1, GamepadButton::Back));
    // Unlike Escape, a held controller button counts in each frame: three frames, three calls.
    Step(3);
    EXPECT_EQ(calls, "xxx");
    input.Handle(InputEvent::GamepadButtonUp(1, GamepadButton::Back));
    Step(2);
    EXPECT_EQ(calls, "xxx");
    input.Handle(InputEvent::GamepadButtonDown(1, GamepadButton::Action2));
    Step(2);
    // Three calls from the Back button plus two from Action2 make five.
    EXPECT_EQ(calls, "xxxxx");
    input.Handle(InputEvent::GamepadButtonUp(1, GamepadButton::Action2));
    input.Handle(InputEvent::GamepadButtonDown(1, GamepadButton::Action1));
    Step(2);
    EXPECT_EQ(calls, "xxxxx") << "the first action button is no back action";
}

TEST_F(InputWorld, DisabledBackButtonIgnoresEscapeUntilEnabledAgain)
{
    Listen('x', true);
    HardwareBackButton::SetEnabled(false);
    input.Handle(InputEvent::KeyDown(Key::Escape));
    // This frame uses up the press while the button is disabled.
    Step();
    HardwareBackButton::SetEnabled(true);
    // Escape is still down, but holding it is no new press, so enabling the button does not bring
    // the lost action back.
    Step();
    EXPECT_EQ(calls, "") << "the press happened while disabled";
    // The key has to go up before another press can count.
    input.Handle(InputEvent::KeyUp(Key::Escape));
    input.Handle(InputEvent::KeyDown(Key::Escape));
    Step();
    EXPECT_EQ(calls, "x");
}

TEST_F(InputWorld, ThePollingObjectIsMadeOnceAndSurvivesSceneLoads)
{
    EXPECT_EQ(world.Find(HardwareBackButton::OBJECT_NAME), nullptr) << "nothing before the first listener";
    Listen('a', false);
    Listen('b', false);
    EXPECT_EQ(HardwareBackButton::ListenerCount(), 2);
    // Two listeners share one polling object.
    EXPECT_EQ(world.FindObjectsOfType<HardwareBackButton>().size(), 1u);
    GameObject* object = world.Find(HardwareBackButton::OBJECT_NAME);
    ASSERT_NE(object, nullptr);
    // Lives in the scene that loading does not clear, so the back button goes on working after a
    // scene change.
    EXPECT_EQ(object->SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE);

    // A listener registered by another during the chain joins the chain.
    HardwareBackButton::RegisterListener(
        [this]
        {
            calls += 'c';
            // Adds to the list while the chain is running through it. As c then declines, the same
            // run has to reach d.
            Listen('d', true);
            return false;
        });
    input.Handle(InputEvent::KeyDown(Key::Escape));
    Step();
    EXPECT_EQ(calls, "abcd");
}

TEST_F(InputWorld, InputUtilityReadsKeysMouseAndTouchesOfThisFrame)
{
    input.Handle(InputEvent::KeyDown(Key::RightArrow));
    input.Handle(InputEvent::KeyUp(Key::RightArrow));
    input.Handle(InputEvent::MouseDown(MouseButton::Middle, {30, 40}));
    // A press and release within one frame set both flags, although the key is no longer held.
    EXPECT_TRUE(InputUtility::WasPressedThisFrame(Key::RightArrow));
    EXPECT_TRUE(InputUtility::WasReleasedThisFrame(Key::RightArrow));
    EXPECT_FALSE(InputUtility::IsPressed(Key::RightArrow));
    EXPECT_TRUE(InputUtility::WasPressedThisFrame(MouseButton::Middle));
    EXPECT_EQ(InputUtility::MousePosition(), Vector3(30, 40, 0));
    // Starts a new frame: the flags of the last one clear, while the middle button stays held.
    Step();
    EXPECT_FALSE(InputUtility::WasPressedThisFrame(Key::RightArrow));
    EXPECT_TRUE(InputUtility::IsPressed(MouseButton::Middle));
    input.Handle(InputEvent::MouseUp(MouseButton::Middle, {30, 40}));
    EXPECT_TRUE(InputUtility::WasReleasedThisFrame(MouseButton::Middle));

    // With the devices marked absent, key events are ignored and the mouse position reads as zero.
    input.SetMousePresent(false);
    input.SetKeyboardPresent(false);
    input.Handle(InputEvent::KeyDown(Key::A));
    EXPECT_FALSE(InputUtility::IsPressed(Key::A));
    EXPECT_EQ(InputUtility::MousePosition(), Vector3(0, 0, 0));
    input.SetKeyboardPresent(true);
    input.SetMousePresent(true);

    input.Handle(InputEvent::TouchDown(4, {1, 2}));
    input.Handle(InputEvent::TouchDown(2, {3, 4}));
    std::string seen;
    InputUtility::ForeachActiveTouch(
        [&](const Touch& t)
        { seen += std::to_string(t.fingerId) + (t.phase == TouchPhase::Began ? "b " : "? "); });
    // Touches come in order of arrival, not of finger id.
    EXPECT_EQ(seen, "4b 2b ");
    InputUtility::DisableEnhancedTouchSupport();
    seen.clear();
    // Both fingers are still down, but with touch support off none are visited.
    InputUtility::ForeachActiveTouch([&](const Touch&) { seen += "t"; });
    EXPECT_EQ(seen, "");
    // The fixture does not restore this setting, so the test does it itself.
    InputUtility::EnableEnhancedTouchSupport();
}

// The whole path from SDL's event queue: real SDL events, and a virtual controller attached
// through SDL, reach the back-button chain.
TEST_F(InputWorld, SdlEventsDriveTheBackAction)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    test::LogCapture log;
    {
        SdlInput sdl(input);
        ASSERT_TRUE(sdl.InitGameControllers());
        // Polls the controllers, which puts their changes into SDL's queue, then empties the queue
        // into SdlInput. Without the poll a change to the virtual pad would not arrive.
        const auto pump = [&]
        {
            SDL_GameControllerUpdate();
            SDL_Event e;
            while (SDL_PollEvent(&e))
            {
                sdl.HandleEvent(e);
            }
        };
        Listen('x', true);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.state = SDL_PRESSED;
        key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&key);
        pump();
        Step();
        // Sends the same key again, marked as auto-repeat, which must not count as a second press.
        key.key.repeat = 1;
        SDL_PushEvent(&key);
        pump();
        Step();
        EXPECT_EQ(calls, "x") << "Escape and its auto-repeat: once";

        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        // Delivers the event for the new device; only then is there a current gamepad.
        pump();
        ASSERT_NE(input.CurrentGamepad(), nullptr);
        // SDL finds a joystick by instance id only while it is open, so this relies on SdlInput
        // having opened the pad.
        SDL_Joystick* joystick =
            SDL_JoystickFromInstanceID(static_cast<SDL_JoystickID>(input.CurrentGamepad()->InstanceId()));
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, SDL_PRESSED);
        pump();
        Step();
        Step();
        Step();
        // One call from Escape and three from the frames of holding.
        EXPECT_EQ(calls, "xxxx") << "held back button: every frame";
        // The button is still down when the pad goes, so its held state has to go with it.
        SDL_JoystickDetachVirtual(index);
        pump();
        Step();
        EXPECT_EQ(calls, "xxxx") << "unplugged: no more back action";
    }
    // Called after the inner scope, so SdlInput is destroyed while SDL is still running.
    SDL_Quit();
}

} // namespace
} // namespace tw
