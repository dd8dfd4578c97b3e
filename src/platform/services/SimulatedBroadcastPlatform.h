#pragma once

#include "platform/math/Rect.h"
#include "platform/services/BroadcastPlatform.h"

#include <deque>
#include <optional>
#include <string>

namespace tw
{

// A broadcasting layer that reports support, for tests and for trying the broadcast controls on a
// desktop. It behaves like a real service as far as the game can tell:
//
//   Idle --Setup--> SettingUp --(next poll)--> Ready --Start--> Starting --(next poll)-->
//   Broadcasting --Stop--> Stopping --(next poll)--> Idle
//
// Each command's answer is queued and delivered by the next PollNotification, which is also when
// the state changes. A command in the wrong state is answered with an error and changes nothing
// (codes below). FailNext makes the next answer to one command fail with the given error data;
// RaiseError ends a running broadcast the way a dropped connection would. Pause and resume act at
// once and only while broadcasting; mic and front camera switch at once in any state. While
// unavailable (SetAvailable(false)) it behaves like a platform without broadcasting.
class SimulatedBroadcastPlatform final : public BroadcastPlatform
{
public:
    enum class State
    {
        Idle,
        SettingUp,
        Ready,
        Starting,
        Broadcasting,
        Stopping,
        NumStates
    };
    enum class Operation
    {
        Setup,
        Start,
        Stop,
        NumOperations
    };

    static constexpr int ERROR_BUSY = 1;             // setup while a broadcast is being set up or running
    static constexpr int ERROR_NOT_READY = 2;        // start without a completed setup, or while running
    static constexpr int ERROR_NOT_BROADCASTING = 3; // stop while nothing runs

    bool IsAvailable() const override { return m_available; }
    bool IsBroadcasting() const override { return m_available && m_state == State::Broadcasting; }
    bool IsPaused() const override { return IsBroadcasting() && m_paused; }
    bool IsMicEnabled() const override { return m_available && m_micEnabled; }
    bool IsFrontCamEnabled() const override { return m_available && m_frontCamEnabled; }

    void Setup(float x, float y, float width, float height) override;
    void StartBroadcasting() override;
    void StopBroadcasting() override;
    void PauseBroadcasting() override;
    void ResumeBroadcasting() override;
    void EnableFrontCam(float x, float y, float width, float height) override;
    void DisableFrontCam() override;
    void EnableMic() override;
    void DisableMic() override;

    bool PollNotification(Notification& out) override;

    // --- test controls ---------------------------------------------------------------------
    void SetAvailable(bool available) { m_available = available; }
    State GetState() const { return m_state; }
    void FailNext(Operation operation, std::string errorData);
    // Queues an Error notification; a running broadcast ends when it is delivered.
    void RaiseError(std::string errorData);
    int PendingNotificationCount() const { return static_cast<int>(m_pending.size()); }
    // Where Setup placed the play button and EnableFrontCam the camera picture.
    const Rect& SetupRect() const { return m_setupRect; }
    const Rect& FrontCamRect() const { return m_frontCamRect; }

private:
    struct Pending
    {
        NotificationType type;
        std::string errorData;
        std::optional<State> nextState; // applied when delivered; none leaves the state alone
    };

    void Answer(NotificationType type, std::string errorData, std::optional<State> nextState);
    // The injected failure for `operation`, consumed; empty when none is armed.
    std::string TakeFailure(Operation operation);

    std::deque<Pending> m_pending;
    std::optional<std::string> m_failNext[static_cast<int>(Operation::NumOperations)];
    Rect m_setupRect;
    Rect m_frontCamRect;
    State m_state = State::Idle;
    bool m_available = true;
    bool m_paused = false;
    bool m_micEnabled = false;
    bool m_frontCamEnabled = false;
};

} // namespace tw
