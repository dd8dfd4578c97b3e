#pragma once

#include "platform/core/Event.h"

#include <string>
#include <string_view>

namespace tw
{

// How deep links reach the application: the link it was launched with, and links that arrive
// while it runs. On the desktop the launching link is the `--link` argument, set by the front end
// before the game boots; links at run time are delivered by whatever front end receives them
// (tests and the debug options deliver them directly). Links are passed on exactly as received:
// this layer neither checks nor changes them. Main thread only.
class DeepLinkDelivery
{
public:
    // The link that launched the application; empty when it was launched normally.
    static const std::string& LaunchLink() { return s_launchLink; }
    static void SetLaunchLink(std::string_view link) { s_launchLink = link; }

    // Raised once for every delivered link, with the link as received.
    static EventSink<void(const std::string&)> Activated()
    {
        return EventSink<void(const std::string&)>(s_activated);
    }
    static void Deliver(const std::string& link) { s_activated.Raise(link); }

private:
    inline static std::string s_launchLink;
    inline static Event<void(const std::string&)> s_activated;
};

} // namespace tw
