/*
 * Plays the part of a broadcasting service by queueing its answers. Setup, StartBroadcasting and
 * StopBroadcasting enter an in-between state at once and queue a notification that carries the
 * state to enter next; PollNotification delivers one per call, oldest first, and makes that
 * change. A failure armed with FailNext is taken when the command is accepted, not when its answer
 * is polled. Pause, mic and camera switches bypass the queue.
 */
#include "platform/services/SimulatedBroadcastPlatform.h"

#include "platform/core/Log.h"

namespace tw
{

void SimulatedBroadcastPlatform::Setup(float x, float y, float width, float height)
{
    if (!m_available)
    {
        return;
    }
    if (m_state != State::Idle && m_state != State::Ready)
    {
        // The empty last argument means no state change on delivery. A refused command also leaves
        // an armed failure in place for the next accepted one.
        Answer(NotificationType::SetupComplete, Concat(ERROR_BUSY, "|A broadcast is already under way"), {});
        return;
    }
    m_setupRect = Rect(x, y, width, height);
    m_state = State::SettingUp;
    std::string failure = TakeFailure(Operation::Setup);
    // Must be worked out before the next line moves the text away.
    const State next = failure.empty() ? State::Ready : State::Idle;
    Answer(NotificationType::SetupComplete, std::move(failure), next);
}

void SimulatedBroadcastPlatform::StartBroadcasting()
{
    if (!m_available)
    {
        return;
    }
    if (m_state != State::Ready)
    {
        Answer(NotificationType::Started, Concat(ERROR_NOT_READY, "|The broadcast is not ready to start"),
               {});
        return;
    }
    m_state = State::Starting;
    std::string failure = TakeFailure(Operation::Start);
    // A failed start falls back to Ready, so it can be tried again without another Setup.
    const State next = failure.empty() ? State::Broadcasting : State::Ready;
    Answer(NotificationType::Started, std::move(failure), next);
}

void SimulatedBroadcastPlatform::StopBroadcasting()
{
    if (!m_available)
    {
        return;
    }
    if (m_state != State::Broadcasting)
    {
        Answer(NotificationType::Stopped, Concat(ERROR_NOT_BROADCASTING, "|Nothing is being broadcast"), {});
        return;
    }
    m_state = State::Stopping;
    // A failed stop still ends the broadcast; the error only says it did not end cleanly.
    Answer(NotificationType::Stopped, TakeFailure(Operation::Stop), State::Idle);
}

void SimulatedBroadcastPlatform::PauseBroadcasting()
{
    if (IsBroadcasting())
    {
        m_paused = true;
    }
}

void SimulatedBroadcastPlatform::ResumeBroadcasting()
{
    if (IsBroadcasting())
    {
        m_paused = false;
    }
}

void SimulatedBroadcastPlatform::EnableFrontCam(float x, float y, float width, float height)
{
    if (m_available)
    {
        m_frontCamRect = Rect(x, y, width, height);
        m_frontCamEnabled = true;
    }
}

void SimulatedBroadcastPlatform::DisableFrontCam()
{
    if (m_available)
    {
        m_frontCamEnabled = false;
    }
}

void SimulatedBroadcastPlatform::EnableMic()
{
    if (m_available)
    {
        m_micEnabled = true;
    }
}

void SimulatedBroadcastPlatform::DisableMic()
{
    if (m_available)
    {
        m_micEnabled = false;
    }
}

bool SimulatedBroadcastPlatform::PollNotification(Notification& out)
{
    if (m_pending.empty())
    {
        return false;
    }
    Pending& next = m_pending.front();
    // The state changes before the caller sees the notification, so reading GetState after the
    // poll gives the new state.
    if (next.nextState)
    {
        m_state = *next.nextState;
        if (m_state != State::Broadcasting)
        {
            // Leaving Broadcasting drops the pause; otherwise the next broadcast would begin
            // paused.
            m_paused = false;
        }
    }
    out.type = next.type;
    out.errorData.swap(next.errorData);
    m_pending.pop_front();
    return true;
}

void SimulatedBroadcastPlatform::FailNext(Operation operation, std::string errorData)
{
    // Empty error data stands for success in the answers, so it cannot be armed as a failure.
    if (errorData.empty())
    {
        Log::Error("SimulatedBroadcastPlatform: FailNext needs error data in the form code|message");
        return;
    }
    m_failNext[static_cast<int>(operation)] = std::move(errorData);
}

void SimulatedBroadcastPlatform::RaiseError(std::string errorData)
{
    if (errorData.empty())
    {
        Log::Error("SimulatedBroadcastPlatform: RaiseError needs error data in the form code|message");
        return;
    }
    // Starting counts as running because the start's own answer is already queued ahead: the first
    // poll gives Broadcasting, the second delivers the error and gives Idle. In other states the
    // error leaves the state alone.
    const bool running = m_state == State::Broadcasting || m_state == State::Starting;
    Answer(NotificationType::Error, std::move(errorData),
           running ? std::optional<State>(State::Idle) : std::optional<State>());
}

void SimulatedBroadcastPlatform::Answer(NotificationType type, std::string errorData,
                                        std::optional<State> nextState)
{
    m_pending.push_back({type, std::move(errorData), nextState});
}

std::string SimulatedBroadcastPlatform::TakeFailure(Operation operation)
{
    auto& slot = m_failNext[static_cast<int>(operation)];
    std::string failure = slot.value_or(std::string());
    // Emptying the slot limits the failure to one command.
    slot.reset();
    return failure;
}

} // namespace tw
