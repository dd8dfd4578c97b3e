#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "services/IBroadcastPanel.h"
#include "services/Result.h"

#include <vector>

namespace tw
{

// The game's broadcast logic over BroadcastSystem: start with a countdown, stop, pause and
// resume, microphone and front camera, and the state flags the video buttons show. Lives on the
// game controller's object for the whole run. On a platform without broadcasting Available stays
// false and so do all other flags, unless a caller toggles the microphone or front camera (the
// game's video buttons stay hidden there, so nothing does).
//
// The countdown, the resume popup and error messages go through the broadcast panel (SetPanel).
// Without a panel the broadcast starts without a countdown, errors are only logged and a broadcast
// found running after the background stays paused until resumed.
class BroadcastController : public Component
{
public:
    EventSink<void()> OnStarted() { return m_onStarted; }
    EventSink<void()> OnStopped() { return m_onStopped; }
    EventSink<void(const Result&)> OnBroadcastError() { return m_onBroadcastError; }

    bool Available() const { return m_available; }
    bool Broadcasting() const { return m_broadcasting; }
    bool MicOn() const { return m_micOn; }
    bool FrontCamOn() const { return m_frontCamOn; }
    bool Paused() const { return m_isPaused; }

    // `panel` must implement IBroadcastPanel (logged and ignored otherwise); null detaches. The
    // controller holds it weakly: a destroyed panel reads as none.
    void SetPanel(Component* panel);

    // Sets the broadcast up with the platform's play button at the given screen rectangle and,
    // once set up, counts down and starts. Every call adds one more handler for the setup answer
    // and none is removed, so a second start before the first answer shows the countdown again.
    void StartBroadcast(float playButtonX, float playButtonY, float playButtonWidth, float playButtonHeight);
    void StopBroadcast();
    void PauseBroadcast();
    void ResumeBroadcast();
    void ToggleMic();
    void ToggleFrontCam();
    // The front camera's picture goes where the panel's FrontCameraRect says.
    void EnableFrontCam();
    void DisableFrontCam();

    // Subscribes to BroadcastSystem's start, stop and error reports and reads the platform state.
    void Awake() override;
    void OnDestroy() override;
    // Back from the background: re-reads the platform state; a running broadcast is marked paused
    // (the platform has paused it) and the player is offered to resume or stop.
    void OnApplicationPause(bool paused) override;

private:
    void RefreshSettings();
    void ShowCountdownAndThenStart(const Result& result);
    void HandleBroadcastStartComplete(const Result& result);
    void HandleBroadcastStopComplete(const Result& result);
    void HandleBroadcastError(const Result& result);
    IBroadcastPanel* Panel() const;

    Event<void()> m_onStarted;
    Event<void()> m_onStopped;
    Event<void(const Result&)> m_onBroadcastError;
    bool m_available = false;
    bool m_broadcasting = false;
    bool m_micOn = false;
    bool m_frontCamOn = false;
    bool m_isPaused = false;

    Ref<Component> m_panel;
    ScopedConnection m_startConnection;
    ScopedConnection m_stopConnection;
    ScopedConnection m_errorConnection;
    std::vector<ScopedConnection> m_setupConnections; // one per StartBroadcast
};

} // namespace tw
