#include "services/RecordingController.h"

#include "level/Level.h"
#include "platform/core/Log.h"
#include "platform/services/RecordingPlatform.h"
#include "services/Error.h"

namespace tw
{

void RecordingController::Awake()
{
    m_levelEndConnection = Level::OnLevelEnd.Subscribe(
        [this](Level&)
        {
            // Only a clip this controller started: a whole-run recording goes on.
            if (m_startedRecording)
            {
                StopRecording();
            }
        });
    m_countdownConnection = Level::OnCountdownStart.Subscribe(
        [this](Level&)
        {
            // A restart resets the level and counts down again in one go: the attempt goes on.
            m_attemptUnderWay = ClipRecording();
            m_attemptLeft = false;
        });
    m_levelResetConnection =
        Level::OnLevelReset.Subscribe([this](Level&) { m_attemptLeft = m_attemptUnderWay; });
}

bool RecordingController::RecordingActive() const
{
    return m_recordingActive && RecordingIsAvailableOnPlatform();
}

void RecordingController::ToggleRecordingActive()
{
    if (RecordingIsAvailableOnPlatform())
    {
        m_recordingActive = !m_recordingActive;
    }
}

void RecordingController::ViewRecording()
{
    RecordingPlatform& platform = RecordingPlatform::Current();
    if (platform.IsAvailable() && platform.HasRecording())
    {
        platform.ViewRecording();
    }
}

bool RecordingController::RecordingIsAvailableOnPlatform() const
{
    return RecordingPlatform::Current().IsAvailable();
}

void RecordingController::StartRecording(std::function<void()> onRecordingStarted)
{
    if (!RecordingActive())
    {
        if (onRecordingStarted)
        {
            onRecordingStarted();
        }
        return;
    }
    if (m_startPending)
    {
        // One start is already on its way; this continuation waits for the same answer.
        if (onRecordingStarted)
        {
            m_onRecordingStarted =
                [first = std::move(m_onRecordingStarted), next = std::move(onRecordingStarted)]
            {
                if (first)
                {
                    first();
                }
                next();
            };
        }
        return;
    }
    RecordingPlatform& platform = RecordingPlatform::Current();
    if (platform.IsRecording() && !m_startedRecording)
    {
        // A whole-run recording already holds the attempt; cutting it would lose the run.
        if (onRecordingStarted)
        {
            onRecordingStarted();
        }
        return;
    }
    if (platform.IsRecording())
    {
        platform.StopRecording();
    }
    m_onRecordingStarted = std::move(onRecordingStarted);
    m_startPending = true;
    m_startedRecording = true;
    platform.StartRecording();
}

void RecordingController::StopRecording()
{
    m_startedRecording = false;
    m_attemptUnderWay = false;
    m_attemptLeft = false;
    RecordingPlatform& platform = RecordingPlatform::Current();
    if (platform.IsRecording())
    {
        platform.StopRecording();
    }
}

bool RecordingController::ClipRecording() const
{
    return m_startedRecording && RecordingPlatform::Current().IsRecording();
}

void RecordingController::Update()
{
    if (m_attemptLeft)
    {
        // Reset without a new countdown: the player left the attempt for the menus.
        StopRecording();
    }
    if (!m_startPending)
    {
        return;
    }
    RecordingPlatform& platform = RecordingPlatform::Current();
    // A layer that stopped being available will never answer; play must not wait for it.
    if (platform.IsAvailable() && !platform.PollStarted(m_startErrorData))
    {
        return;
    }
    if (!platform.IsAvailable())
    {
        m_startErrorData.clear();
    }
    m_startPending = false;
    if (!m_startErrorData.empty())
    {
        const Error error(m_startErrorData);
        Log::Warning(Concat("Recording did not start (", error.Code(), "): ", error.Message()));
    }
    // Move out first: the continuation may start the next recording.
    std::function<void()> continuation = std::move(m_onRecordingStarted);
    m_onRecordingStarted = nullptr;
    if (continuation)
    {
        continuation();
    }
}

} // namespace tw
