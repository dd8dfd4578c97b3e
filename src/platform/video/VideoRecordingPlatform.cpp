/*
 * Records clips by passing commands from the main thread to one worker thread through a fixed ring
 * guarded by m_mutex. A start queues Open, a submitted frame queues Frame with the index of its
 * copied pixel buffer, and a stop queues Finish; the worker runs them in that order. m_workReady
 * wakes the worker, and m_workDone wakes the main thread when the probe has answered or a command
 * has ended. Results come back as start answers, log lines and the generation of a failed clip,
 * which the main thread collects in PollStarted, Report and WantsFrame.
 */
#include "platform/video/VideoRecordingPlatform.h"

#include "platform/core/Log.h"
#include "platform/video/FFmpegLibrary.h"
#include "platform/video/VideoEncoder.h"
#include "platform/video/VideoEncoderProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Ownership of the frame buffers moves with the commands: a slot taken from the free list belongs
// to the main thread until its Frame command is queued, then to the worker until it is put back.
// The mutex hand-over orders the pixel copies. The worker never logs (the log is main-thread
// only); it leaves its lines for WantsFrame and FinishAndWait to write.

namespace tw
{

VideoRecordingPlatform::VideoRecordingPlatform(std::filesystem::path folder) : m_folder(std::move(folder))
{
    for (int i = 0; i < SLOTS; ++i)
    {
        m_freeSlots[static_cast<size_t>(i)] = i;
    }
    m_freeCount = SLOTS;
    // Started last, once the slot list is filled; the worker then sleeps until LoadEncoder or a
    // first command wakes it.
    m_worker = std::thread([this] { Work(); });
}

VideoRecordingPlatform::~VideoRecordingPlatform()
{
    StopRecording();
    {
        std::unique_lock lock(m_mutex);
        // Queued behind the Finish from StopRecording, so an open clip is completed before the
        // worker returns. If nothing has asked for the encoder, this Quit is the first command and
        // makes the worker skip the probe.
        Push(lock, {CommandType::Quit, -1});
    }
    m_worker.join();
    // After the join no more lines can arrive, so this writes the last of them.
    Report();
}

bool VideoRecordingPlatform::EncoderAvailable()
{
    return VideoEncoder::BestCodec() != nullptr;
}

void VideoRecordingPlatform::LoadEncoder()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep. Asking again has no effect, as the worker probes once.
        m_loadAsked = true;
    }
    m_workReady.notify_one();
}

bool VideoRecordingPlatform::WaitUntilReady()
{
    LoadEncoder();
    std::unique_lock lock(m_mutex);
    // Waits for m_ready rather than m_available, because a probe that finds no codec has to end
    // the wait too.
    m_workDone.wait(lock, [this] { return m_ready; });
    return m_available.load();
}

bool VideoRecordingPlatform::HasRecording() const
{
    std::lock_guard lock(m_mutex);
    return !m_lastClip.empty();
}

std::filesystem::path VideoRecordingPlatform::LastClip() const
{
    std::lock_guard lock(m_mutex);
    return m_lastClip;
}

std::int64_t VideoRecordingPlatform::DroppedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

std::filesystem::path VideoRecordingPlatform::NextClipPath() const
{
    const VideoEncoder::Codec* codec = m_codec.load();
    const char* extension = codec != nullptr ? codec->extension : ".mp4";
    for (int i = m_lastClipNumber + 1; i < 100000; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "clip-%04d%s", i, extension);
        std::error_code error;
        const std::filesystem::path path = m_folder / name;
        // A name is taken if the clip or its ".part" file exists. With clip-0001.mp4 and
        // clip-0002.mp4.part in the folder, the first call returns clip-0003.mp4.
        if (!std::filesystem::exists(path, error) && !std::filesystem::exists(path.string() + ".part", error))
        {
            // Remembered because the worker creates the file later: a second start before then
            // would find the same name still free.
            m_lastClipNumber = i;
            return path;
        }
    }
    return m_folder / (std::string("clip-overflow") + extension);
}

void VideoRecordingPlatform::StartRecording()
{
    if (!m_available)
    {
        std::lock_guard lock(m_mutex);
        // The refusal uses the same queue as the worker's answers, so the caller has one place to
        // poll. The text here is "1|recording is not available".
        m_startAnswers.push_back(Concat(ERROR_UNAVAILABLE, "|recording is not available"));
        return;
    }
    // StartRecordingTo refuses while a clip is running, so the current one is ended first.
    StopRecording();
    StartRecordingTo(NextClipPath(), FRAMES_PER_SECOND, false);
}

bool VideoRecordingPlatform::StartRecordingTo(const std::filesystem::path& path, int framesPerSecond,
                                              bool keepEveryFrame)
{
    if (m_recording || framesPerSecond <= 0 || path.empty())
    {
        return false;
    }
    WaitUntilReady();
    // Tests the encoder alone, not m_available, since a clip with its own path needs no folder.
    if (!m_encoderAvailable.load())
    {
        return false;
    }
    std::unique_lock lock(m_mutex);
    // A Command holds just a type and a slot, so the clip's details wait in a queue of their own,
    // in the same order as the Open commands. The new generation keeps a late failure of an
    // earlier clip from stopping this one.
    m_clipsToOpen.push_back({path, framesPerSecond, ++m_generation});
    Push(lock, {CommandType::Open, -1});
    m_recording = true;
    m_keepEveryFrame = keepEveryFrame;
    m_framesPerSecond = framesPerSecond;
    m_sinceLastFrame = 0.0;
    m_captureNext = true;
    return true;
}

void VideoRecordingPlatform::StopRecording()
{
    if (!m_recording)
    {
        return;
    }
    m_recording = false;
    std::unique_lock lock(m_mutex);
    // Frames already queued are still encoded, as Finish stands behind them. This does not wait
    // for the file to be completed; FinishAndWait does.
    Push(lock, {CommandType::Finish, -1});
}

void VideoRecordingPlatform::ViewRecording()
{
    const std::filesystem::path clip = LastClip();
    if (clip.empty())
    {
        return;
    }
    Log::Info(Concat("recording: the last clip is ", clip.string()));
    m_onViewRecording.Raise(clip);
}

bool VideoRecordingPlatform::PollStarted(std::string& errorData)
{
    std::lock_guard lock(m_mutex);
    if (m_startAnswers.empty())
    {
        return false;
    }
    errorData = std::move(m_startAnswers.front());
    m_startAnswers.pop_front();
    return true;
}

bool VideoRecordingPlatform::FinishAndWait()
{
    StopRecording();
    bool written = false;
    {
        std::unique_lock lock(m_mutex);
        // An empty ring is not enough: the worker takes a command out before running it, so
        // m_working has to be false as well.
        m_workDone.wait(lock, [this] { return m_commandCount == 0 && !m_working; });
        written = m_lastClipWritten;
    }
    Report();
    return written;
}

void VideoRecordingPlatform::Report()
{
    std::lock_guard lock(m_mutex);
    for (const std::string& line : m_logErrors)
    {
        Log::Error(line);
    }
    for (const std::string& line : m_logInfos)
    {
        Log::Info(line);
    }
    m_logErrors.clear();
    m_logInfos.clear();
}

bool VideoRecordingPlatform::WantsFrame(float unscaledDt)
{
    bool failed = false;
    bool reports = false;
    {
        std::lock_guard lock(m_mutex);
        // The results are copied out of the locked block because Report and StopRecording lock
        // m_mutex themselves. Both generations start at 0, so this is true before the first clip;
        // the test of m_recording below covers that.
        failed = m_failedGeneration == m_generation;
        reports = !m_logErrors.empty() || !m_logInfos.empty();
    }
    if (reports)
    {
        Report();
    }
    if (failed && m_recording)
    {
        StopRecording(); // the worker ends the failed clip and keeps nothing of it
    }
    if (!m_recording)
    {
        return false;
    }
    if (m_keepEveryFrame)
    {
        return true;
    }
    if (m_captureNext)
    {
        m_captureNext = false;
        m_sinceLastFrame = 0.0;
        return true;
    }
    // A little slack, so 60 frames a second of exactly 1/60 s each give every second frame.
    const double period = 1.0 / m_framesPerSecond - 1e-6;
    // At 30 frames a second the period is about 0.033332 s. One step of 1/60 s adds 0.016667 and
    // is skipped; the second reaches 0.033333 and is captured.
    m_sinceLastFrame += std::max(static_cast<double>(unscaledDt), 0.0);
    if (m_sinceLastFrame < period)
    {
        return false;
    }
    // Catch up at most one frame, so a long stall does not become a burst of copies.
    m_sinceLastFrame = std::min(m_sinceLastFrame - period, period);
    // After a stall of 0.5 s the remainder is cut from about 0.467 s to one period, so the next
    // call captures again whatever its time step.
    return true;
}

void VideoRecordingPlatform::SubmitFrame(const std::uint8_t* rgba, int width, int height)
{
    if (!m_recording || rgba == nullptr || width <= 0 || height <= 0)
    {
        return;
    }
    std::unique_lock lock(m_mutex);
    if (m_freeCount == 0)
    {
        if (!m_keepEveryFrame)
        {
            ++m_dropped;
            return;
        }
        // A failed clip ends the wait too; if no slot is free even then, the frame is discarded
        // without counting as dropped.
        m_workDone.wait(lock, [this] { return m_freeCount > 0 || m_failedGeneration == m_generation; });
        if (m_freeCount == 0)
        {
            return;
        }
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Every free buffer grows at once (a new clip size), so no later frame allocates.
    for (int i = 0; i < m_freeCount; ++i)
    {
        // Only free slots may be resized here, since the worker reads the others without holding
        // the lock.
        Slot& idle = m_slots[static_cast<size_t>(m_freeSlots[static_cast<size_t>(i)])];
        if (idle.pixels.size() < bytes)
        {
            idle.pixels.resize(bytes);
        }
    }
    const int index = m_freeSlots[static_cast<size_t>(--m_freeCount)];
    // The copy runs unlocked so the worker can go on taking commands and returning slots
    // meanwhile.
    lock.unlock();
    Slot& slot = m_slots[static_cast<size_t>(index)];
    if (slot.pixels.size() < bytes)
    {
        slot.pixels.resize(bytes);
    }
    std::memcpy(slot.pixels.data(), rgba, bytes);
    slot.width = width;
    slot.height = height;
    lock.lock();
    Push(lock, {CommandType::Frame, index});
}

void VideoRecordingPlatform::Push(std::unique_lock<std::mutex>& lock, Command command)
{
    // The caller holds the lock, which the wait releases while the ring is full. Frame commands
    // can fill at most SLOTS entries, so this blocks only when many clips start and stop in quick
    // succession.
    m_workDone.wait(lock, [this] { return m_commandCount < COMMANDS; });
    // The tail wraps around: with the head at 14 and 3 commands queued, the new one goes to index
    // 17 % 16 = 1.
    m_commands[static_cast<size_t>((m_commandHead + m_commandCount) % COMMANDS)] = command;
    ++m_commandCount;
    m_workReady.notify_one();
}

void VideoRecordingPlatform::Work()
{
#ifdef __linux__
    // The encoder gives way to the game: behind, it drops frames of a live clip rather than slow
    // the frame down. (Its own threads, made when a clip opens, inherit this.)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    {
        bool quitFirst = false;
        {
            std::unique_lock lock(m_mutex);
            m_workReady.wait(lock, [this] { return m_loadAsked || m_commandCount > 0; });
            // Without a load request the wait can only have ended because a command is queued, so
            // the head entry is valid to read.
            quitFirst =
                !m_loadAsked && m_commands[static_cast<size_t>(m_commandHead)].type == CommandType::Quit;
        }
        // A run that ends before anything asked for the encoder never looks for it. FFmpeg itself
        // loads when the first clip opens (VideoEncoder::Open), unless the probe had to load it.
        std::string why;
        const VideoEncoder::Codec* codec = quitFirst ? nullptr : VideoEncoderProbe::Run(why);
        std::lock_guard lock(m_mutex);
        // Stored before m_available, so a StartRecording that sees the layer available also gets
        // the codec's extension in NextClipPath.
        m_codec = codec;
        m_encoderAvailable = codec != nullptr;
        m_available = codec != nullptr && !m_folder.empty();
        m_ready = true;
        if (codec == nullptr && !quitFirst)
        {
            m_logInfos.push_back(Concat("recording: ", why, "; recording is unavailable"));
        }
    }
    m_workDone.notify_all();

    std::unique_ptr<VideoEncoder> encoder;
    Clip clip;
    bool clipFailed = false;
    for (;;)
    {
        Command command;
        {
            std::unique_lock lock(m_mutex);
            m_workReady.wait(lock, [this] { return m_commandCount > 0; });
            command = m_commands[static_cast<size_t>(m_commandHead)];
            m_commandHead = (m_commandHead + 1) % COMMANDS;
            --m_commandCount;
            // Set under the same lock that removes the command, so FinishAndWait cannot see an
            // empty ring and an idle worker in between.
            m_working = true;
            if (command.type == CommandType::Open && !m_clipsToOpen.empty())
            {
                clip = m_clipsToOpen.front();
                m_clipsToOpen.pop_front();
            }
        }
        if (command.type != CommandType::Quit)
        {
            WorkOn(command, encoder, clip, clipFailed);
        }
        {
            std::lock_guard lock(m_mutex);
            m_working = false;
            if (command.type == CommandType::Frame)
            {
                // Returned only after WorkOn has finished reading the pixels. Frames of a failed
                // clip give their slots back here as well.
                m_freeSlots[static_cast<size_t>(m_freeCount++)] = command.slot;
            }
        }
        m_workDone.notify_all();
        if (command.type == CommandType::Quit)
        {
            return;
        }
    }
}

void VideoRecordingPlatform::WorkOn(const Command& command, std::unique_ptr<VideoEncoder>& encoder,
                                    Clip& clip, bool& clipFailed)
{
    // Ends the clip on an error. It locks m_mutex, so it must be called without the lock held.
    // While clipFailed is set, the clip's remaining frames and its Finish are passed over, until
    // the next Open clears it.
    auto fail = [&](const std::string& what, bool answerStart)
    {
        clipFailed = true;
        encoder.reset(); // removes the partial file
        std::lock_guard lock(m_mutex);
        if (answerStart)
        {
            m_startAnswers.push_back(Concat(ERROR_CLIP, "|", what));
        }
        m_logErrors.push_back(
            Concat("recording: ", clip.path.string(), ": ", what, "; the clip was not kept"));
        m_lastClipWritten = false;
        m_failedGeneration = clip.generation;
    };
    switch (command.type)
    {
    case CommandType::Open:
        encoder.reset();
        clipFailed = false;
        break;
    case CommandType::Frame:
    {
        if (clipFailed)
        {
            break;
        }
        const Slot& slot = m_slots[static_cast<size_t>(command.slot)];
        std::string error;
        if (!encoder)
        {
            encoder = VideoEncoder::Open(clip.path, slot.width, slot.height, clip.framesPerSecond, error);
            if (!encoder)
            {
                fail(error, true);
                break;
            }
            std::lock_guard lock(m_mutex);
            // An empty string means the start succeeded. A clip gets one answer: here, when
            // opening fails, or at a Finish that comes before any frame.
            m_startAnswers.emplace_back();
        }
        if (!encoder->EncodeFrame(slot.pixels.data(), slot.width, slot.height, slot.width * 4, true, error))
        {
            fail(error, false);
        }
        break;
    }
    case CommandType::Finish:
    {
        if (clipFailed)
        {
            break;
        }
        if (!encoder)
        {
            fail("no frame was recorded", true);
            break;
        }
        std::string error;
        const std::int64_t frames = encoder->FramesWritten();
        if (!encoder->Finish(error))
        {
            fail(error, false);
            break;
        }
        encoder.reset();
        std::lock_guard lock(m_mutex);
        m_lastClip = clip.path;
        m_lastClipWritten = true;
        m_logInfos.push_back(
            Concat("recording: clip written to ", clip.path.string(), " (", frames, " frames)"));
        break;
    }
    case CommandType::Quit:
        break;
    }
}

} // namespace tw
