#pragma once

#include "platform/math/Rect.h"
#include "services/Error.h"

#include <functional>

namespace tw
{

// What the broadcast controller needs of the broadcast panel (the UI behaviour that shows the
// countdown, the resume popup and errors). The panel component implements it; the UI controller
// hands it to the BroadcastController when it initialises the panel.
class IBroadcastPanel
{
public:
    virtual ~IBroadcastPanel() = default;

    // Offers to resume a broadcast; exactly one of the callbacks runs when the player answers.
    virtual void ShowResumePopup(std::function<void()> onYes, std::function<void()> onNo) = 0;
    // Counts down 3, 2, 1 in scaled time, then runs `onCountdownComplete`.
    virtual void ShowCountdown(std::function<void()> onCountdownComplete) = 0;
    virtual void ShowError(const Error& error) = 0;
    // Where the front-camera picture goes, in screen pixels.
    virtual Rect FrontCameraRect() const = 0;
};

} // namespace tw
