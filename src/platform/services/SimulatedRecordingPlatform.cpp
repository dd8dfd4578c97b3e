/*
 * Imitates a recorder through a queue of start answers. StartRecording only queues one;
 * PollStarted delivers the oldest and begins recording if its error text is empty. StopRecording
 * then makes the recording viewable.
 */
#include "platform/services/SimulatedRecordingPlatform.h"

#include "platform/core/Log.h"

#include <utility>

namespace tw
{

void SimulatedRecordingPlatform::StartRecording()
{
    if (!m_available)
    {
        return;
    }
    if (m_startPending || m_recording)
    {
        m_answers.push_back({Concat(ERROR_BUSY, "|Already recording"), false});
        return;
    }
    m_startPending = true;
    // The exchange empties the armed failure, so it affects one start only.
    m_answers.push_back({std::exchange(m_failNextStart, std::string()), true});
}

void SimulatedRecordingPlatform::StopRecording()
{
    if (m_available && m_recording)
    {
        m_recording = false;
        m_hasRecording = true;
    }
}

void SimulatedRecordingPlatform::ViewRecording()
{
    if (HasRecording())
    {
        ++m_viewCount;
    }
}

bool SimulatedRecordingPlatform::PollStarted(std::string& errorData)
{
    if (m_answers.empty())
    {
        return false;
    }
    Answer& answer = m_answers.front();
    errorData.swap(answer.errorData);
    if (answer.forPendingStart)
    {
        m_startPending = false;
        // After the swap, errorData holds this answer's text.
        m_recording = errorData.empty();
    }
    m_answers.pop_front();
    return true;
}

} // namespace tw
