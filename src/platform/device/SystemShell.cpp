#include "platform/device/SystemShell.h"

#include "platform/core/Log.h"

#include <utility>

namespace tw
{

bool SystemShell::s_fullscreen = false;
bool SystemShell::s_loggedNoWindow = false;

SystemShell::FullscreenHandler& SystemShell::FullscreenSlot()
{
    static FullscreenHandler s_handler;
    return s_handler;
}

SystemShell::UrlHandler& SystemShell::UrlSlot()
{
    static UrlHandler s_handler;
    return s_handler;
}

void SystemShell::SetFullscreenHandler(FullscreenHandler handler)
{
    FullscreenSlot() = std::move(handler);
}

void SystemShell::SetUrlHandler(UrlHandler handler)
{
    UrlSlot() = std::move(handler);
}

bool SystemShell::CanSwitchFullscreen()
{
    return static_cast<bool>(FullscreenSlot());
}

void SystemShell::SetFullscreen(bool fullscreen)
{
    if (!FullscreenSlot())
    {
        if (!s_loggedNoWindow)
        {
            s_loggedNoWindow = true;
            Log::Info("SystemShell: no window in this run; the fullscreen switch changes nothing");
        }
        return;
    }
    if (fullscreen != s_fullscreen)
    {
        FullscreenSlot()(fullscreen);
    }
}

bool SystemShell::OpenUrl(std::string_view url)
{
    if (!UrlSlot())
    {
        Log::Warning(Concat("SystemShell: nothing here opens links; wanted ", url));
        return false;
    }
    if (!UrlSlot()(url))
    {
        Log::Warning(Concat("SystemShell: the desktop did not open ", url));
        return false;
    }
    return true;
}

void SystemShell::Reset()
{
    FullscreenSlot() = nullptr;
    UrlSlot() = nullptr;
    s_fullscreen = false;
    s_loggedNoWindow = false;
}

} // namespace tw
