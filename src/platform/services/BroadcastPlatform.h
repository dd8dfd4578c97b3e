#pragma once

#include <memory>
#include <string>

namespace tw
{

// The layer that live-broadcasts play: what the game asks of the platform, and how the platform
// answers. Commands return at once; setup, start, stop and spontaneous failures are reported
// later as notifications, which the game collects on the main thread with PollNotification (once
// per frame). A notification's error data is empty on success and "code|message" on failure.
//
// The desktop build installs UnsupportedBroadcastPlatform: nothing is available, every query is
// false, every command does nothing and no notification ever arrives. SimulatedBroadcastPlatform
// reports support, for tests. Main thread only.
class BroadcastPlatform
{
public:
    enum class NotificationType
    {
        SetupComplete, // answer to Setup
        Started,       // answer to StartBroadcasting
        Stopped,       // answer to StopBroadcasting, or the end of a broadcast for another reason
        Error,         // a failure outside any command (the connection dropped, ...)
        NumNotificationTypes
    };
    struct Notification
    {
        NotificationType type = NotificationType::Error;
        std::string errorData; // empty on success
    };

    virtual ~BroadcastPlatform() = default;

    // The installed layer; UnsupportedBroadcastPlatform until something else is installed.
    static BroadcastPlatform& Current();
    // Makes `platform` the current layer (null restores the unsupported one). Install before the
    // game asks anything of it: the reference Current() returned before stays valid only until
    // the next Install.
    static void Install(std::unique_ptr<BroadcastPlatform> platform);

    virtual bool IsAvailable() const = 0;
    virtual bool IsBroadcasting() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsMicEnabled() const = 0;
    virtual bool IsFrontCamEnabled() const = 0;

    // Rectangles are in screen pixels. Setup places the platform's own play button.
    virtual void Setup(float x, float y, float width, float height) = 0;
    virtual void StartBroadcasting() = 0;
    virtual void StopBroadcasting() = 0;
    virtual void PauseBroadcasting() = 0;
    virtual void ResumeBroadcasting() = 0;
    virtual void EnableFrontCam(float x, float y, float width, float height) = 0;
    virtual void DisableFrontCam() = 0;
    virtual void EnableMic() = 0;
    virtual void DisableMic() = 0;

    // Moves the oldest pending notification into `out` and returns true; false when none waits.
    // Allocates nothing when `out` is reused.
    virtual bool PollNotification(Notification& out) = 0;
};

} // namespace tw
