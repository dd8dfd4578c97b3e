#pragma once

#include "platform/services/BroadcastPlatform.h"

namespace tw
{

// The broadcasting layer of a platform without broadcasting (the desktop build): nothing is
// available, every query answers false, every command does nothing, nothing is ever reported.
class UnsupportedBroadcastPlatform final : public BroadcastPlatform
{
public:
    bool IsAvailable() const override { return false; }
    bool IsBroadcasting() const override { return false; }
    bool IsPaused() const override { return false; }
    bool IsMicEnabled() const override { return false; }
    bool IsFrontCamEnabled() const override { return false; }

    void Setup(float, float, float, float) override {}
    void StartBroadcasting() override {}
    void StopBroadcasting() override {}
    void PauseBroadcasting() override {}
    void ResumeBroadcasting() override {}
    void EnableFrontCam(float, float, float, float) override {}
    void DisableFrontCam() override {}
    void EnableMic() override {}
    void DisableMic() override {}

    bool PollNotification(Notification&) override { return false; }
};

} // namespace tw
