/*
 * Translates SDL events into the engine's own input events and hands them to one InputSystem.
 * HandleEvent is the hub: it switches on the event type, passes codes through the Map helpers or
 * KeyFromScancode and positions through Impl's two conversions, then calls InputSystem::Handle at
 * once, with no queue in between. Impl holds what lasts from one event to the next: the opened
 * controllers and the sizes from SetDisplaySize, which has to be called again when the window or
 * its drawable changes size. Codes without an engine counterpart are swallowed but still reported
 * as handled.
 */
#include "platform/input/SdlInput.h"

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

#include <SDL.h>
#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace tw
{

// Holds the SDL-typed state here, so that code including the header, which only forward-declares
// SDL_Event, needs no SDL headers.
struct SdlInput::Impl
{
    // Not owned. Set by the constructor and used by HandleEvent, so the input system must be alive
    // whenever an event is passed in.
    InputSystem* system = nullptr;
    // Open handles keyed by joystick instance ID, at most one entry per ID. Each entry stands for
    // one SDL open and is matched by one close, on removal or in CloseAll.
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> controllers;
    float pixelWidth = 1280.0f;
    float pixelHeight = 720.0f;
    // Drawable pixels per window point; above 1 where a high-DPI display gives the drawable more
    // pixels than the window has points.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool ownsSubsystem = false;

    // Scales points to pixels, then flips y, because SDL counts down from the top. With a 640×360
    // window on a 1280×720 drawable both scales are 2, so (10, 20) becomes (20, 720 - 40) = (20,
    // 680).
    Vector2 FromWindow(int x, int y) const
    {
        return {static_cast<float>(x) * scaleX, pixelHeight - static_cast<float>(y) * scaleY};
    }
    // Finger positions are fractions of the window, so they need the drawable size but not the
    // point scale. On 1280×720, (0.25, 0.25) becomes (320, 540).
    Vector2 FromNormalized(float x, float y) const { return {x * pixelWidth, (1.0f - y) * pixelHeight}; }
    void CloseAll()
    {
        for (auto& [id, controller] : controllers)
        {
            SDL_GameControllerClose(controller);
        }
        // Drops the handles just closed, so that a second call finds nothing to close.
        controllers.clear();
    }
};

namespace
{

// Writes `out` only when it returns true. HandleEvent passes an uninitialised variable, so the
// result must be tested before the button is read.
bool MapMouseButton(Uint8 sdlButton, MouseButton& out)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        out = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        out = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = MouseButton::Middle;
        return true;
    case SDL_BUTTON_X1:
        out = MouseButton::Back;
        return true;
    case SDL_BUTTON_X2:
        out = MouseButton::Forward;
        return true;
    default:
        return false;
    }
}

// Face buttons are named by position: SDL's A, B, X and Y become South, East, West and North. As
// with the mouse, `out` is written only on true; buttons not listed here give false and raise no
// input event.
bool MapControllerButton(Uint8 sdlButton, GamepadButton& out)
{
    switch (static_cast<SDL_GameControllerButton>(sdlButton))
    {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::South;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::East;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::West;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::North;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        out = GamepadButton::Guide;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = GamepadButton::LeftStick;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = GamepadButton::RightStick;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DpadRight;
        return true;
    default:
        return false;
    }
}

// Turns a raw axis reading into the engine's range: sticks -1..1 with up and right positive,
// triggers 0..1. No dead zone is applied here, so small readings around a stick's centre pass
// through. `out` and `value` are written only on true.
bool MapControllerAxis(Uint8 sdlAxis, Sint16 raw, GamepadAxis& out, float& value)
{
    // The 16-bit range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1,
    // which the clamp brings back to -1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (static_cast<SDL_GameControllerAxis>(sdlAxis))
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        out = GamepadAxis::LeftX;
        value = v;
        return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
        out = GamepadAxis::LeftY;
        value = -v;
        return true; // SDL's +y is down
    case SDL_CONTROLLER_AXIS_RIGHTX:
        out = GamepadAxis::RightX;
        value = v;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        out = GamepadAxis::RightY;
        value = -v;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        out = GamepadAxis::LeftTrigger;
        // A trigger is pulled in one direction only, so readings below 0 count as released.
        value = std::max(v, 0.0f);
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        out = GamepadAxis::RightTrigger;
        value = std::max(v, 0.0f);
        return true;
    default:
        return false;
    }
}

} // namespace

SdlInput::SdlInput(InputSystem& system) : m_impl(std::make_unique<Impl>())
{
    m_impl->system = &system;
}

SdlInput::~SdlInput()
{
    // Close the controllers while the subsystem is still running; the handles belong to it and
    // would no longer be valid after it quits.
    m_impl->CloseAll();
    if (m_impl->ownsSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlInput::InitGameControllers()
{
    // SDL counts the starts of a subsystem. Returning early on a repeated call keeps one start
    // matched to the single quit in the destructor.
    if (m_impl->ownsSubsystem)
    {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        Log::Warning(Concat("game controllers unavailable: ", SDL_GetError()));
        return false;
    }
    // Set only after a successful start, so a failed attempt can be retried and the destructor
    // does not quit what was not started.
    m_impl->ownsSubsystem = true;
    return true;
}

int SdlInput::LoadMappings(const std::filesystem::path& file)
{
    // The error_code overload keeps a failed file query from throwing; a path that cannot be
    // examined, or that is a directory, is treated like a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
    {
        return 0;
    }
    const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0)
    {
        Log::Error(Concat(file.string(), ": cannot read game controller mappings: ", SDL_GetError()));
        return -1;
    }
    Log::Info(Concat(file.string(), ": ", added, " game controller mappings added"));
    return added;
}

void SdlInput::SetDisplaySize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight)
{
    // Sizes that are not positive leave the previous ones in force, which also keeps the divisions
    // below from dividing by zero. All four values change together or not at all.
    if (pixelWidth <= 0 || pixelHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
    {
        return;
    }
    m_impl->pixelWidth = static_cast<float>(pixelWidth);
    m_impl->pixelHeight = static_cast<float>(pixelHeight);
    m_impl->scaleX = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    m_impl->scaleY = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
}

// The result tells the kind of event, not whether anything came of it: an unmapped key or button,
// a touch made from the mouse and a controller that fails to open all return true.
bool SdlInput::HandleEvent(const SDL_Event& event)
{
    Impl& impl = *m_impl;
    InputSystem& system = *impl.system;
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // Auto-repeat of a held key arrives as further SDL_KEYDOWN events and is passed on as
        // further KeyDown events.
        const Key key = KeyFromScancode(event.key.keysym.scancode);
        if (key != Key::None)
        {
            system.Handle(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        }
        return true;
    }
    case SDL_MOUSEMOTION:
    {
        InputEvent e = InputEvent::MouseMove(impl.FromWindow(event.motion.x, event.motion.y));
        // SDL also makes mouse events from touches. They are passed on but marked, so that the
        // input system can tell them from a real mouse when the same finger arrives as a touch
        // too.
        e.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
        system.Handle(e);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        MouseButton button;
        if (MapMouseButton(event.button.button, button))
        {
            const Vector2 at = impl.FromWindow(event.button.x, event.button.y);
            InputEvent e = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button, at)
                                                             : InputEvent::MouseUp(button, at);
            e.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
            system.Handle(e);
        }
        return true;
    }
    case SDL_MOUSEWHEEL:
    {
        // With the flipped ("natural") scrolling direction SDL reports both axes negated;
        // multiplying by -1 undoes that, so the same wheel movement has the same sign under either
        // setting.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        system.Handle(InputEvent::MouseWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip}));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // Touches SDL makes up from the mouse are left out: the input system's own mouse-as-touch
        // setting covers that.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
        {
            return true;
        }
        const Vector2 at = impl.FromNormalized(event.tfinger.x, event.tfinger.y);
        const std::int64_t finger = event.tfinger.fingerId;
        system.Handle(event.type == SDL_FINGERDOWN     ? InputEvent::TouchDown(finger, at)
                      : event.type == SDL_FINGERMOTION ? InputEvent::TouchMove(finger, at)
                                                       : InputEvent::TouchUp(finger, at));
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    {
        // In an added event `which` is a device index, valid for opening only. In the removed,
        // button and axis events it is the instance ID, which is why the ID is looked up below and
        // used as the key.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller)
        {
            Log::Warning(Concat("cannot open game controller ", event.cdevice.which, ": ", SDL_GetError()));
            return true;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // SDL can announce a controller that is already open; opening it again returns the same
        // handle with a higher reference count. Such a repeat must add neither an entry nor a
        // second GamepadAdded.
        const bool known = std::any_of(impl.controllers.begin(), impl.controllers.end(),
                                       [id](const auto& entry) { return entry.first == id; });
        if (known)
        {
            SDL_GameControllerClose(controller); // drops the extra reference of a second open
            return true;
        }
        // Stored before the input system hears of it, so the handle is already tracked for closing
        // when Handle runs.
        impl.controllers.emplace_back(id, controller);
        system.Handle(InputEvent::GamepadAdded(id, SDL_GameControllerName(controller)));
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
    {
        const SDL_JoystickID id = event.cdevice.which;
        for (auto it = impl.controllers.begin(); it != impl.controllers.end(); ++it)
        {
            if (it->first == id)
            {
                SDL_GameControllerClose(it->second);
                impl.controllers.erase(it);
                // The erase invalidates the iterator, so the loop must stop here; IDs are unique,
                // so there is no further match to look for.
                break;
            }
        }
        // Sent even if the ID is not in the list, as for a controller that could not be opened.
        system.Handle(InputEvent::GamepadRemoved(id));
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        GamepadButton button;
        if (MapControllerButton(event.cbutton.button, button))
        {
            system.Handle(event.type == SDL_CONTROLLERBUTTONDOWN
                              ? InputEvent::GamepadButtonDown(event.cbutton.which, button)
                              : InputEvent::GamepadButtonUp(event.cbutton.which, button));
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        GamepadAxis axis;
        float value = 0.0f;
        if (MapControllerAxis(event.caxis.axis, event.caxis.value, axis, value))
        {
            // The axis event carries the instance ID, the same value that GamepadAdded announced.
            system.Handle(InputEvent::GamepadAxisMotion(event.caxis.which, axis, value));
        }
        return true;
    }
    default:
        return false;
    }
}

// Scancodes name physical key positions, so the result does not depend on the keyboard layout: the
// key right of Tab is Key::Q even where it types another letter. Runs of consecutive codes are
// mapped by offset, the rest one by one.
Key SdlInput::KeyFromScancode(int scancode)
{
    const auto sc = static_cast<SDL_Scancode>(scancode);
    // SDL_SCANCODE_C is 2 past SDL_SCANCODE_A and so gives Key::A + 2. This and the three ranges
    // below need the Key enumerators to stay consecutive and in SDL's order; inserting one into a
    // run would shift the keys after it.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    {
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    {
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    }
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    {
        return static_cast<Key>(static_cast<int>(Key::Numpad1) + (sc - SDL_SCANCODE_KP_1));
    }
    switch (sc)
    {
    // SDL places 0 after 9, on the main row and on the keypad alike, so both zeros are mapped
    // singly instead of through the ranges that start at 1.
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_LGUI:
        return Key::LeftMeta;
    case SDL_SCANCODE_RGUI:
        return Key::RightMeta;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Quote;
    case SDL_SCANCODE_GRAVE:
        return Key::Backquote;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_KP_0:
        return Key::Numpad0;
    case SDL_SCANCODE_KP_ENTER:
        return Key::NumpadEnter;
    case SDL_SCANCODE_KP_PLUS:
        return Key::NumpadPlus;
    case SDL_SCANCODE_KP_MINUS:
        return Key::NumpadMinus;
    case SDL_SCANCODE_KP_MULTIPLY:
        return Key::NumpadMultiply;
    case SDL_SCANCODE_KP_DIVIDE:
        return Key::NumpadDivide;
    case SDL_SCANCODE_KP_PERIOD:
        return Key::NumpadPeriod;
    case SDL_SCANCODE_CAPSLOCK:
        return Key::CapsLock;
    case SDL_SCANCODE_PRINTSCREEN:
        return Key::PrintScreen;
    case SDL_SCANCODE_PAUSE:
        return Key::Pause;
    // Android's back button arrives as this scancode.
    case SDL_SCANCODE_AC_BACK:
        return Key::Back;
    default:
        return Key::None;
    }
}

} // namespace tw
