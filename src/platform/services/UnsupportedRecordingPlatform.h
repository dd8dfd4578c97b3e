#pragma once

#include "platform/services/RecordingPlatform.h"

namespace tw
{

// The recording layer of a platform without recording (headless runs, no encoder): nothing is available
// and nothing happens.
class UnsupportedRecordingPlatform final : public RecordingPlatform
{
public:
    bool IsAvailable() const override { return false; }
    bool IsRecording() const override { return false; }
    bool HasRecording() const override { return false; }

    void StartRecording() override {}
    void StopRecording() override {}
    void ViewRecording() override {}

    bool PollStarted(std::string&) override { return false; }
};

} // namespace tw
