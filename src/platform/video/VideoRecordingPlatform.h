#pragma once

#include "platform/core/Event.h"
#include "platform/services/RecordingPlatform.h"
#include "platform/video/VideoEncoder.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw
{

// The desktop recording layer: clips of the game view, encoded by FFmpeg (VideoEncoder) on a worker
// thread, into numbered files "clip-0001.mp4" (or ".webm") in the data folder.
//
// Frames: the window front end asks WantsFrame once per presented frame and hands the frames it
// read back from GL to SubmitFrame (a frame or two late, so nothing waits for the GPU). Live clips
// run at FRAMES_PER_SECOND of real time; a frame that finds every buffer still waiting for the
// encoder is dropped, so play never waits for the encoder. A clip made with StartRecordingTo and
// keepEveryFrame keeps every offered frame and waits for the encoder instead (a rendered replay).
// Steady-state frames allocate nothing on the calling thread.
//
// Answers and failures: a start is answered (PollStarted) once the worker has opened the clip with
// the first frame's size: empty on success, "code|message" on failure. A clip that fails later
// (the disk fills, the encoder breaks) stops recording, logs one error line and leaves no file
// under its final name. Unavailable (IsAvailable false) when this libavcodec has no usable encoder
// or no folder was given, and until the worker has found the encoder (VideoEncoderProbe, off the
// main thread so the game's start does not wait for it; with a probe program FFmpeg itself loads
// only when the first clip opens). Main thread only, except the worker's own work.
class VideoRecordingPlatform final : public RecordingPlatform
{
public:
    static constexpr int FRAMES_PER_SECOND = 30;
    static constexpr int ERROR_UNAVAILABLE = 1;
    static constexpr int ERROR_CLIP = 2;

    // Clips go into `folder`; an empty folder makes the layer unavailable.
    explicit VideoRecordingPlatform(std::filesystem::path folder);
    // Finishes a clip that is still recording and waits for the worker.
    ~VideoRecordingPlatform() override;
    VideoRecordingPlatform(const VideoRecordingPlatform&) = delete;
    VideoRecordingPlatform& operator=(const VideoRecordingPlatform&) = delete;

    // Loads FFmpeg on the calling thread if nothing has yet.
    static bool EncoderAvailable();
    // The worker looks for the encoder only once this is called, or a clip or WaitUntilReady asks
    // for it: loading FFmpeg (dozens of shared libraries) takes the dynamic loader's lock, which
    // the game's own start (the GL driver) waits for, and even a probe child takes a core for a
    // moment. The front end calls it once its first frame is out.
    void LoadEncoder();
    // Has the worker look for the encoder, and waits until it has; returns IsAvailable().
    bool WaitUntilReady();

    bool IsAvailable() const override { return m_available.load(); }
    bool IsRecording() const override { return m_recording; }
    bool HasRecording() const override;
    // A new numbered clip in the folder.
    void StartRecording() override;
    void StopRecording() override;
    // There is no video player in the game: logs where the last clip is and raises OnViewRecording.
    void ViewRecording() override;
    bool PollStarted(std::string& errorData) override;

    // A clip at `path` (no folder needed); false without an encoder or while recording.
    bool StartRecordingTo(const std::filesystem::path& path, int framesPerSecond, bool keepEveryFrame);
    // Stops recording and waits until the worker has finished every clip; true when the last clip
    // was written.
    bool FinishAndWait();

    // --- frame feed (the window front end) ---------------------------------------------------
    // Whether to capture the frame about to be shown, `unscaledDt` seconds after the previous one.
    // Also logs what the worker reported since the last call.
    bool WantsFrame(float unscaledDt);
    // One frame of `width` x `height` RGBA pixels in GL's bottom-up row order, tightly packed.
    void SubmitFrame(const std::uint8_t* rgba, int width, int height);

    // The last clip written; empty when none.
    std::filesystem::path LastClip() const;
    std::int64_t DroppedFrames() const;
    EventSink<void(const std::filesystem::path&)> OnViewRecording() { return m_onViewRecording; }

private:
    static constexpr int SLOTS = 3;
    static constexpr int COMMANDS = 16;

    enum class CommandType
    {
        Open,
        Frame,
        Finish,
        Quit
    };
    struct Command
    {
        CommandType type = CommandType::Quit;
        int slot = -1;
    };
    struct Slot
    {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
    };
    struct Clip
    {
        std::filesystem::path path;
        int framesPerSecond = FRAMES_PER_SECOND;
        std::uint64_t generation = 0;
    };

    void Push(std::unique_lock<std::mutex>& lock, Command command);
    void Work();
    void WorkOn(const Command& command, std::unique_ptr<VideoEncoder>& encoder, Clip& clip, bool& clipFailed);
    std::filesystem::path NextClipPath() const;
    void Report();

    const std::filesystem::path m_folder;
    std::atomic<const VideoEncoder::Codec*> m_codec{nullptr}; // the probe's answer
    std::atomic<bool> m_encoderAvailable{false};
    std::atomic<bool> m_available{false}; // numbered clips also need the folder

    // Main thread.
    bool m_recording = false;
    bool m_keepEveryFrame = false;
    int m_framesPerSecond = FRAMES_PER_SECOND;
    double m_sinceLastFrame = 0.0;
    bool m_captureNext = false;       // the first frame of a clip is always captured
    std::uint64_t m_generation = 0;   // of the clip being recorded
    mutable int m_lastClipNumber = 0; // names handed out, before the worker creates their files
    Event<void(const std::filesystem::path&)> m_onViewRecording;

    // Shared with the worker, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_workDone;
    std::array<Slot, SLOTS> m_slots;
    std::array<int, SLOTS> m_freeSlots{};
    int m_freeCount = 0;
    std::array<Command, COMMANDS> m_commands{};
    int m_commandHead = 0;
    int m_commandCount = 0;
    bool m_working = false; // the worker is busy with a command
    bool m_ready = false;   // FFmpeg loaded (or found missing)
    bool m_loadAsked = false;
    std::deque<Clip> m_clipsToOpen;
    std::deque<std::string> m_startAnswers;
    std::deque<std::string> m_logErrors;
    std::deque<std::string> m_logInfos;
    bool m_lastClipWritten = false;
    std::uint64_t m_failedGeneration = 0; // the last clip that failed; the main thread stops it
    std::filesystem::path m_lastClip;
    std::int64_t m_dropped = 0;

    std::thread m_worker;
};

} // namespace tw
