/*
 * Small stateless helpers for showing event content: one moves a background on tablet-shaped
 * screens, the other settles the pending deep link. ConsumeLink asks IsEventLink only whether to
 * write a warning; the link is marked processed whichever way that goes.
 */
#include "ui/screens/EventCommon.h"

#include "device/EquivalentDevice.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "services/DeepLinks.h"

namespace tw
{

namespace
{
constexpr size_t MAX_LOGGED_PATH = 120;
}

// The offset is added to the current position, so calls add up: a background at x = 0 goes to -50,
// and a second call would take it to -100.
void EventCommon::ConfigureBackground(Graphic* background)
{
    RectTransform* rect = background ? background->GetRectTransform() : nullptr;
    if (rect && EquivalentDevice::DeviceHasIPadAspect())
    {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + IPAD_OFFSET);
    }
}

// {"event", "ar"} and {"event", "ar", ""} match; {"event"} and {"event", "ar", "x"} do not. The
// size test comes first, so parts[0] and parts[1] are read only when they exist.
bool EventCommon::IsEventLink(const std::vector<std::string>& parts)
{
    const bool trailingSlash = parts.size() == 3 && parts[2].empty();
    return (parts.size() == 2 || trailingSlash) && parts[0] == EVENT_PART && parts[1] == EVENT_AR_PART;
}

void EventCommon::ConsumeLink(DeepLinks* links)
{
    if (!links)
    {
        return;
    }
    if (const std::vector<std::string>* parts = links->Link(); parts && !IsEventLink(*parts))
    {
        // The link comes from outside: the log line gets printable ASCII only, and not too much.
        std::string path;
        // The length is checked between parts only, so one long part can overshoot the limit; the
        // resize below cuts it back.
        for (size_t i = 0; i < parts->size() && path.size() < MAX_LOGGED_PATH; ++i)
        {
            path += i == 0 ? "" : "/";
            for (const char c : (*parts)[i])
            {
                path += c >= 0x20 && c < 0x7F ? c : '?';
            }
        }
        if (path.size() > MAX_LOGGED_PATH)
        {
            path.resize(MAX_LOGGED_PATH);
            path += "...";
        }
        Log::Warning(Concat("deep link \"", path, "\" names nothing the game knows; showing the event"));
    }
    links->MarkLinkAsProcessed();
}

} // namespace tw
