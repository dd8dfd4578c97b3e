/*
 * Keeps a local copy of the broadcast state and turns player actions into commands to
 * BroadcastSystem. Awake subscribes to the system's static events; the answers to those commands
 * come back through them to the Handle methods, which update the flags and pass the outcome on to
 * this class's own listeners. The panel is optional, so callers of Panel() check for null.
 * OnDestroy cuts the subscriptions.
 */
#include "services/BroadcastController.h"

#include "platform/core/Log.h"
#include "services/BroadcastSystem.h"

namespace tw
{

// A component that fails the cast leaves the previous panel in place, while null skips the check
// and clears it.
void BroadcastController::SetPanel(Component* panel)
{
    if (panel && !dynamic_cast<IBroadcastPanel*>(panel))
    {
        Log::Error(Concat("BroadcastController: '", panel->Name(), "' is not a broadcast panel"));
        return;
    }
    m_panel = panel;
}

IBroadcastPanel* BroadcastController::Panel() const
{
    return dynamic_cast<IBroadcastPanel*>(m_panel.Get());
}

void BroadcastController::Awake()
{
    m_startConnection = BroadcastSystem::OnBroadcastStart().Subscribe(
        [this](const Result& result) { HandleBroadcastStartComplete(result); });
    m_stopConnection = BroadcastSystem::OnBroadcastStop().Subscribe([this](const Result& result)
                                                                    { HandleBroadcastStopComplete(result); });
    m_errorConnection = BroadcastSystem::OnBroadcastError().Subscribe([this](const Result& result)
                                                                      { HandleBroadcastError(result); });
    RefreshSettings();
}

// The events are static and the handlers capture this, so a connection left open could call into a
// destroyed controller.
void BroadcastController::OnDestroy()
{
    m_startConnection.Disconnect();
    m_stopConnection.Disconnect();
    m_errorConnection.Disconnect();
    m_setupConnections.clear();
}

void BroadcastController::OnApplicationPause(bool paused)
{
    if (paused)
    {
        return;
    }
    RefreshSettings();
    if (!m_broadcasting)
    {
        return;
    }
    // Set after RefreshSettings, which would otherwise overwrite it with the platform's own paused
    // flag.
    m_isPaused = true;
    if (IBroadcastPanel* panel = Panel())
    {
        panel->ShowResumePopup([this] { ResumeBroadcast(); }, [this] { StopBroadcast(); });
    }
}

// Without a system the flags keep their last values. When broadcasting is unavailable the other
// four are cleared without asking the platform for them.
void BroadcastController::RefreshSettings()
{
    BroadcastSystem* system = BroadcastSystem::Instance();
    if (!system)
    {
        return;
    }
    m_available = system->IsAvailable();
    if (m_available)
    {
        m_broadcasting = system->IsBroadcasting();
        m_micOn = system->IsMicEnabled();
        m_frontCamOn = system->IsFrontCamEnabled();
        m_isPaused = system->IsPaused();
    }
    else
    {
        m_broadcasting = false;
        m_micOn = false;
        m_frontCamOn = false;
        m_isPaused = false;
    }
}

void BroadcastController::StartBroadcast(float playButtonX, float playButtonY, float playButtonWidth,
                                         float playButtonHeight)
{
    // Subscribed before Setup goes out, so the answer finds its handler.
    m_setupConnections.emplace_back(BroadcastSystem::OnBroadcastSetup().Subscribe(
        [this](const Result& result) { ShowCountdownAndThenStart(result); }));
    if (BroadcastSystem* system = BroadcastSystem::Instance())
    {
        system->Setup(playButtonX, playButtonY, playButtonWidth, playButtonHeight);
    }
}

void BroadcastController::ShowCountdownAndThenStart(const Result& result)
{
    if (result.IsFailed())
    {
        m_onBroadcastError.Raise(result);
        return;
    }
    // Captures nothing and looks the system up only when run, because a panel may call it long
    // after this method has returned.
    auto start = []
    {
        if (BroadcastSystem* system = BroadcastSystem::Instance())
        {
            system->StartBroadcasting();
        }
    };
    if (IBroadcastPanel* panel = Panel())
    {
        panel->ShowCountdown(start);
    }
    else
    {
        start();
    }
}

void BroadcastController::StopBroadcast()
{
    if (BroadcastSystem* system = BroadcastSystem::Instance())
    {
        system->StopBroadcasting();
    }
}

void BroadcastController::PauseBroadcast()
{
    m_isPaused = true;
    if (BroadcastSystem* system = BroadcastSystem::Instance())
    {
        system->PauseBroadcasting();
    }
}

void BroadcastController::ResumeBroadcast()
{
    m_isPaused = false;
    if (BroadcastSystem* system = BroadcastSystem::Instance())
    {
        system->ResumeBroadcasting();
    }
}

// The flag flips at once, without waiting for the platform and even without a system; the next
// RefreshSettings that finds a system replaces it with the platform's value.
void BroadcastController::ToggleMic()
{
    BroadcastSystem* system = BroadcastSystem::Instance();
    if (m_micOn)
    {
        m_micOn = false;
        if (system)
        {
            system->DisableMic();
        }
    }
    else
    {
        m_micOn = true;
        if (system)
        {
            system->EnableMic();
        }
    }
}

void BroadcastController::ToggleFrontCam()
{
    if (m_frontCamOn)
    {
        DisableFrontCam();
    }
    else
    {
        EnableFrontCam();
    }
}

void BroadcastController::EnableFrontCam()
{
    const IBroadcastPanel* panel = Panel();
    const Rect rect = panel ? panel->FrontCameraRect() : Rect();
    if (BroadcastSystem* system = BroadcastSystem::Instance())
    {
        system->EnableFrontCam(rect.x, rect.y, rect.width, rect.height);
    }
    m_frontCamOn = true;
}

void BroadcastController::DisableFrontCam()
{
    if (BroadcastSystem* system = BroadcastSystem::Instance())
    {
        system->DisableFrontCam();
    }
    m_frontCamOn = false;
}

// A failed start leaves m_broadcasting as it was and raises the error event instead of OnStarted.
void BroadcastController::HandleBroadcastStartComplete(const Result& result)
{
    if (result.IsFailed())
    {
        m_onBroadcastError.Raise(result);
        return;
    }
    m_broadcasting = true;
    m_onStarted.Raise();
}

void BroadcastController::HandleBroadcastStopComplete(const Result& result)
{
    // Cleared even when the result is a failure; listeners then get OnStopped first and the error
    // after it.
    m_broadcasting = false;
    m_onStopped.Raise();
    if (result.IsFailed())
    {
        m_onBroadcastError.Raise(result);
    }
}

void BroadcastController::HandleBroadcastError(const Result& result)
{
    // A result without an error falls back to a default Error, so the panel and the log line need
    // no null check.
    const Error shown = result.Error() ? *result.Error() : Error();
    if (IBroadcastPanel* panel = Panel())
    {
        panel->ShowError(shown);
    }
    else
    {
        Log::Warning(Concat("Broadcast error ", shown.Code(), ": ", shown.Message()));
    }
    m_onBroadcastError.Raise(result);
    // Runs after the listeners, so during the event the flags still hold their values from before
    // this re-read.
    RefreshSettings();
}

} // namespace tw
