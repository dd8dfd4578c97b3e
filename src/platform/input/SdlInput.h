#pragma once

#include "platform/input/Key.h"

#include <filesystem>
#include <memory>

union SDL_Event;

namespace tw
{

class InputSystem;

// The SDL backend of the input system: translates SDL's keyboard, mouse, finger and
// game-controller events into InputEvents and owns the opened game controllers. The front end
// pumps SDL's queue and passes every event to HandleEvent, between World::Step calls.
//
// Coordinates: SDL reports the mouse in window points from the top-left and fingers in 0..1 of the
// window; both become drawable pixels from the bottom-left (SetDisplaySize tells the sizes; until
// then points count as pixels of a 1280×720 window).
//
// Game controllers need SDL's game-controller subsystem (InitGameControllers). Controllers present
// at that point and those plugged in later arrive as SDL_CONTROLLERDEVICEADDED events and are
// opened then; unplugged ones are closed. This is the only file that includes SDL headers.
class SdlInput
{
public:
    explicit SdlInput(InputSystem& system);
    // Closes the controllers and, if InitGameControllers started it, the subsystem.
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // False (logged as a warning) when SDL cannot start its controller support; keyboard, mouse
    // and touches work either way.
    bool InitGameControllers();
    // Adds the controller mappings of a file in SDL's gamecontrollerdb format. Returns how many
    // were added: 0 for a missing file (nothing logged), -1 for a file SDL cannot read (logged as
    // `file: what is wrong`).
    int LoadMappings(const std::filesystem::path& file);

    void SetDisplaySize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

    // Hands the input event to the input system; true when it was one (keyboard, mouse, finger,
    // controller), false for anything else.
    bool HandleEvent(const SDL_Event& event);

    // The key at SDL's scancode `scancode`, or Key::None.
    static Key KeyFromScancode(int scancode);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tw
