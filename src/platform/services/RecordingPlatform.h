#pragma once

#include <memory>
#include <string>

namespace tw
{

// The layer that records play to a video. StartRecording returns at once and is answered later by
// one "started" report (error data empty on success, "code|message" on failure), collected on the
// main thread with PollStarted once per frame. Stopping and viewing act at once.
//
// A windowed desktop run installs VideoRecordingPlatform (clips into the data folder) when this
// system's libavcodec has an encoder; headless runs and systems without one keep
// UnsupportedRecordingPlatform (nothing available, nothing happens). SimulatedRecordingPlatform
// reports support, for tests. Main thread only.
class RecordingPlatform
{
public:
    virtual ~RecordingPlatform() = default;

    // The installed layer; UnsupportedRecordingPlatform until something else is installed. The
    // reference stays valid until the next Install (null restores the unsupported layer).
    static RecordingPlatform& Current();
    static void Install(std::unique_ptr<RecordingPlatform> platform);

    virtual bool IsAvailable() const = 0;
    virtual bool IsRecording() const = 0;
    // A finished recording exists that ViewRecording can show.
    virtual bool HasRecording() const = 0;

    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;
    virtual void ViewRecording() = 0;

    // Moves the oldest pending "started" report's error data into `errorData` and returns true;
    // false when none waits.
    virtual bool PollStarted(std::string& errorData) = 0;
};

} // namespace tw
