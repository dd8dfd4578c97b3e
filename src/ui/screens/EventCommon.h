#pragma once

#include "platform/math/Vector2.h"

#include <string>
#include <vector>

namespace tw
{

class DeepLinks;
class Graphic;

// What the event screen, the event popup and the event focus panel share.
class EventCommon
{
public:
    // Added to an event background on screens of the tablet aspect class.
    static constexpr Vector2 IPAD_OFFSET{-50.0f, 0.0f};
    // The one link the game itself hands out: tumbleworks://event/ar.
    static constexpr const char* EVENT_PART = "event";
    static constexpr const char* EVENT_AR_PART = "ar";

    // Shifts `background` by IPAD_OFFSET on a tablet aspect; elsewhere nothing changes. Call once
    // per background.
    static void ConfigureBackground(Graphic* background);
    // Marks the pending link processed. Any pending link shows the event content; a link other
    // than event/ar is named in one log line first, so a mistyped link is visible in the log.
    static void ConsumeLink(DeepLinks* links);
    // event/ar, with or without a trailing empty part.
    static bool IsEventLink(const std::vector<std::string>& parts);
};

} // namespace tw
