#pragma once

#include <functional>
#include <string_view>

namespace tw
{

// What the window system does for the game: switching between fullscreen and a window, and
// handing a link (a mailto: address) to the desktop. The front end that owns the window installs
// the handlers; without them (headless runs, tests) the game still asks, and each request is
// logged once and changes nothing. Main thread only.
class SystemShell
{
public:
    // Switches the window; the front end reports the outcome through ReportFullscreen.
    using FullscreenHandler = std::function<void(bool fullscreen)>;
    // Opens `url` with the desktop's handler; false when nothing took it.
    using UrlHandler = std::function<bool(std::string_view url)>;

    static void SetFullscreenHandler(FullscreenHandler handler);
    static void SetUrlHandler(UrlHandler handler);

    // A window can be switched in this run (a front end installed its handler).
    static bool CanSwitchFullscreen();
    // The window's mode as last reported; false without a window.
    static bool Fullscreen() { return s_fullscreen; }
    // Asks for the mode; ignored (logged once) without a handler and when the mode is current.
    static void SetFullscreen(bool fullscreen);
    // The front end tells the mode after every change it made itself (F11) or was asked for.
    static void ReportFullscreen(bool fullscreen) { s_fullscreen = fullscreen; }

    // False, logged, when no handler exists or it refused the link.
    static bool OpenUrl(std::string_view url);

    // No handlers, windowed (tests, or a front end going away).
    static void Reset();

private:
    static FullscreenHandler& FullscreenSlot();
    static UrlHandler& UrlSlot();

    static bool s_fullscreen;
    static bool s_loggedNoWindow;
};

} // namespace tw
