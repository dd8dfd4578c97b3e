/*
 * Pushes SDL events onto SDL's own queue, drains them into SdlInput and checks what the
 * InputSystem then reports. The fixture starts SDL's event subsystem and builds the events, and
 * Pump hands them over and counts those accepted. The tests cover key mapping, conversion from
 * SDL's coordinates to pixels counted from the bottom, events that SDL makes up from another
 * device, and controllers from plugging in to unplugging. Input frames advance only where a test
 * calls NextFrame.
 */
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <fstream>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

// Real SDL events through SDL's own queue, with only the event subsystem running.
struct SdlInputFixture : ::testing::Test
{
    InputSystem input;
    std::unique_ptr<SdlInput> sdl;

    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops events that SDL queued during start-up, since the tests compare exact counts from
        // Pump.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        sdl = std::make_unique<SdlInput>(input);
        sdl->SetDisplaySize(800, 600, 400, 300); // two pixels per window point
    }
    void TearDown() override
    {
        // Has to come before SDL_Quit. The fixture's members are destroyed after TearDown, so
        // without this call SdlInput would be taken down when SDL has already stopped.
        sdl.reset();
        SDL_Quit();
    }
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative value for an error, so
    // the check catches both failures. A failed ASSERT here leaves only this helper, not the
    // calling test.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Empties the queue and returns how many events SdlInput took as its own. Polling also makes
    // SDL collect device events, so controller changes arrive here without a Push.
    int Pump()
    {
        int handled = 0;
        SDL_Event e;
        while (SDL_PollEvent(&e))
        {
            handled += sdl->HandleEvent(e) ? 1 : 0;
        }
        return handled;
    }
    // The type and the state field have to agree as they do in real SDL events; a repeat other
    // than 0 marks auto-repeat.
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        return e;
    }
    // x and y are fractions of the window from 0 to 1, counted from the top left. The device id
    // tells a real touch screen from SDL's made-up one.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // x and y are in window points from the top left. which names the mouse; SDL_TOUCH_MOUSEID
    // there marks an event that SDL made from a touch.
    static SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
};

TEST_F(SdlInputFixture, KeyDownAndUpInOneFrameAndAutoRepeat)
{
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    EXPECT_EQ(Pump(), 3);
    EXPECT_TRUE(input.WasPressedThisFrame(Key::Escape));
    EXPECT_TRUE(input.WasReleasedThisFrame(Key::Escape));
    EXPECT_FALSE(input.IsPressed(Key::Escape));
    EXPECT_TRUE(input.IsPressed(Key::RightArrow));
    input.NextFrame();
    // Same key again with the repeat field set, while it is still held from the frame before.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, 1));
    Pump();
    EXPECT_TRUE(input.IsPressed(Key::RightArrow));
    EXPECT_FALSE(input.WasPressedThisFrame(Key::RightArrow)) << "auto-repeat is no new press";
}

TEST_F(SdlInputFixture, ScancodesMapByPosition)
{
    // Scancodes name physical keys whatever the keyboard layout. SDL numbers the digit rows 1 to 9
    // and then 0, so 0 is tested apart from 1 and 9, on the keypad too. F24 has no counterpart and
    // must give None, not a neighbouring key.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Digit1},
        {SDL_SCANCODE_9, Key::Digit9},
        {SDL_SCANCODE_0, Key::Digit0},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_KP_9, Key::Numpad9},
        {SDL_SCANCODE_KP_0, Key::Numpad0},
        {SDL_SCANCODE_AC_BACK, Key::Back},
        {SDL_SCANCODE_F24, Key::None},
    };
    for (const auto& [sc, key] : cases)
    {
        EXPECT_EQ(SdlInput::KeyFromScancode(sc), key) << SDL_GetScancodeName(sc);
    }
}

TEST_F(SdlInputFixture, FingersBecomeTouchesInPixelsFromTheBottomLeft)
{
    Push(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)); // made up from the mouse: skipped
    Pump();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 11);
    // x is 0.25 * 800 = 200. y is flipped to count from the bottom: (1 - 0.25) * 600 = 450.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 450));
    input.NextFrame();
    Push(Finger(SDL_FINGERMOTION, 11, 0.5f, 0.5f));
    Pump();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The finger is now at (400, 300). SDL's y grew, so the flipped y fell from 450 to 300.
    EXPECT_EQ(input.GetTouch(0).delta, Vector2(200, -150));
    input.NextFrame();
    Push(Finger(SDL_FINGERUP, 11, 0.5f, 0.5f));
    Pump();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputFixture, MouseInPixelsAndTouchMadeMouseEventsAreNoSecondTouch)
{
    input.SetMouseActsAsTouch(true);
    Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50, SDL_TOUCH_MOUSEID));
    Pump();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.IsPressed(MouseButton::Left)) << "still a mouse press for the pointer";
    // Releases the left button first, so that the real mouse press after it starts from an
    // unpressed button.
    Push(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 50, SDL_TOUCH_MOUSEID));
    Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 100, 50));
    Pump();
    // Two pixels to the point: x is 100 * 2 = 200, and y is 600 - 50 * 2 = 500 from the bottom.
    EXPECT_EQ(input.MousePosition(), Vector2(200, 500));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, InputSystem::MOUSE_TOUCH_ID);
    EXPECT_TRUE(input.IsPressed(MouseButton::Back));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel reports its direction reversed, so the sign is turned back: 1.5 becomes
    // -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    Push(user);
    EXPECT_EQ(Pump(), 1) << "a user event is no input event";
    EXPECT_EQ(input.MouseScroll(), Vector2(0, -1.5f));
}

// A virtual controller attached through SDL: plugging it in, its back button and stick, and
// unplugging it take the same path as a real one.
TEST_F(SdlInputFixture, VirtualControllerHotPlugBackButtonAndStick)
{
    test::LogCapture log;
    // SetUp starts only the event subsystem, so controller support has to be started before a
    // device is attached.
    ASSERT_TRUE(sdl->InitGameControllers());
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // As many axes and buttons as SDL's controller layout has, so the SDL_CONTROLLER constants can
    // be used as indices below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Virtual Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Attaching only queues the news; the pad appears in the input system when the event is
    // handled.
    Pump();
    ASSERT_EQ(input.GamepadCount(), 1);
    // Kept across the following frames and read only while the pad is plugged in.
    const Gamepad* pad = input.CurrentGamepad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->Name(), "Test Virtual Pad");

    // SDL finds a joystick by instance id only while it is open, so a result that is not null also
    // shows that SdlInput opened the device.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(static_cast<SDL_JoystickID>(pad->InstanceId()));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    // SDL's vertical axis is negative upwards, so its minimum is the stick pushed fully up.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    // Virtual values turn into events only when SDL updates its controllers, so this has to come
    // before Pump.
    SDL_GameControllerUpdate();
    Pump();
    EXPECT_TRUE(pad->IsPressed(GamepadButton::Back));
    EXPECT_TRUE(pad->IsPressed(GamepadButton::Action2));
    EXPECT_FLOAT_EQ(input.LeftStickVertical(), 1.0f) << "pushed up reads +1";

    input.NextFrame();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, SDL_RELEASED);
    SDL_GameControllerUpdate();
    Pump();
    EXPECT_TRUE(pad->WasReleasedThisFrame(GamepadButton::Back));

    // Detaching takes the device index from the attach call, not the instance id used for the
    // lookup above.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    SDL_GameControllerUpdate();
    Pump();
    EXPECT_EQ(input.GamepadCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "game controller disconnected: Test Virtual Pad"));
}

TEST_F(SdlInputFixture, MappingDatabaseIsReadWhenPresent)
{
    test::LogCapture log;
    ASSERT_TRUE(sdl->InitGameControllers());
    test::TempDir dir;
    // The directory exists but the file does not yet, so this covers the missing file; the same
    // path is written next.
    EXPECT_EQ(sdl->LoadMappings(dir.Path() / "gamecontrollerdb.txt"), 0) << "no file, no mappings, no error";
    const auto file = dir.Path() / "gamecontrollerdb.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // LoadMappings reads it.
    std::ofstream(file)
        << "# test\n"
           "03000000aaaa0000bbbb000000000000,Tumble Test Pad,a:b0,b:b1,back:b6,platform:Linux,\n";
    // The line starting with # is a comment and does not count as a mapping.
    EXPECT_EQ(sdl->LoadMappings(file), 1);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "1 game controller mappings added"));
}

} // namespace
} // namespace tw
