#pragma once

#include "platform/services/RecordingPlatform.h"

#include <deque>
#include <string>

namespace tw
{

// A recording layer that reports support, for tests. StartRecording is answered on the next
// PollStarted, which is when recording begins (or, after FailNextStart, fails and nothing
// records). Starting while a start is pending or recording is refused with ERROR_BUSY. Stopping
// keeps the recording for ViewRecording, which counts how often it was shown. While unavailable it
// behaves like a platform without recording.
class SimulatedRecordingPlatform final : public RecordingPlatform
{
public:
    static constexpr int ERROR_BUSY = 1;

    bool IsAvailable() const override { return m_available; }
    bool IsRecording() const override { return m_available && m_recording; }
    bool HasRecording() const override { return m_available && m_hasRecording; }

    void StartRecording() override;
    void StopRecording() override;
    void ViewRecording() override;

    bool PollStarted(std::string& errorData) override;

    // --- test controls ---------------------------------------------------------------------
    void SetAvailable(bool available) { m_available = available; }
    void FailNextStart(std::string errorData) { m_failNextStart = std::move(errorData); }
    bool StartPending() const { return m_startPending; }
    int ViewCount() const { return m_viewCount; }

private:
    struct Answer
    {
        std::string errorData;
        bool forPendingStart; // false for a refusal, which changes nothing when delivered
    };

    std::deque<Answer> m_answers;
    std::string m_failNextStart;
    int m_viewCount = 0;
    bool m_available = true;
    bool m_startPending = false;
    bool m_recording = false;
    bool m_hasRecording = false;
};

} // namespace tw
