/*
 * Plays clips and streamed chunks through OpenAL, with one AL source per voice. Create opens a
 * device and context, makes the context current and prepares the sources; the other methods rely
 * on that context still being current. A clip is attached to its source as a single buffer, while
 * a stream passes a fixed set of buffers round between the source's queue and the voice's free
 * list. StreamSpace collects finished chunks and QueueStream fills and queues free ones, so a
 * streaming caller must keep calling both. On a loopback device sound moves on only when samples
 * are rendered, by Advance or by Render.
 */
#include "platform/audio/OpenALAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <algorithm>

namespace tw
{

namespace
{

// Largest number of frames Advance renders in one step. m_scratch holds twice as many floats,
// because each stereo frame has two samples.
constexpr int SCRATCH_FRAMES = 1024;

} // namespace

// Holds the AL handles so that the header needs no AL types. It has no destructor: Create closes
// the device by hand when a context fails, and ~OpenALAudioBackend closes both after that.
// renderSamples stays null on a real device.
struct OpenALAudioBackend::Device
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool directChannels = false;
};

// Tries the default device first unless loopback is forced, then falls through to the loopback
// device if nothing is open. The backend object is built only once a context exists, because its
// destructor expects one.
std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Create(const Options& options)
{
    auto device = std::make_unique<Device>();
    // At least one voice is asked for, even when the option is zero or negative.
    const ALCint voices = std::max(1, options.voiceCount);
    bool loopback = false;

    if (!options.forceLoopback)
    {
        device->device = alcOpenDevice(nullptr);
        if (device->device != nullptr)
        {
            // No effect sends: the mixer uses none, and each of the device's voices would carry
            // their state.
            const ALCint attributes[] = {
                ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices, ALC_MAX_AUXILIARY_SENDS, 0, 0};
            // Mono and stereo are both given the full voice count, so that any mix of the two
            // kinds of clip can be asked for. The attribute list must end with a zero.
            device->context = alcCreateContext(device->device, attributes);
            if (device->context == nullptr)
            {
                alcCloseDevice(device->device);
                // Clearing the pointer sends a device without a context down the same loopback
                // path as a device that never opened.
                device->device = nullptr;
            }
        }
        if (device->device == nullptr)
        {
            Log::Warning("audio: no sound device could be opened; playing silently");
        }
    }

    if (device->device == nullptr)
    {
        // The extension is looked up with no device, since its functions are what open one.
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
        {
            Log::Error("audio: OpenAL offers no loopback device");
            return nullptr;
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (openLoopback == nullptr || device->renderSamples == nullptr)
        {
            Log::Error("audio: OpenAL loopback functions are missing");
            return nullptr;
        }
        device->device = openLoopback(nullptr);
        if (device->device == nullptr)
        {
            Log::Error("audio: the OpenAL loopback device cannot be opened");
            return nullptr;
        }
        // Float output with no limiter and no HRTF: what goes in comes out, so tests can measure it.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     options.loopbackSampleRate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     ALC_MONO_SOURCES,
                                     voices,
                                     ALC_STEREO_SOURCES,
                                     voices,
                                     ALC_MAX_AUXILIARY_SENDS,
                                     0,
                                     0};
        device->context = alcCreateContext(device->device, attributes);
        if (device->context == nullptr)
        {
            Log::Error("audio: the OpenAL loopback device refuses stereo float output");
            alcCloseDevice(device->device);
            return nullptr;
        }
        loopback = true;
    }

    // AL calls act on the current context, so this must come before the extension check and the
    // source set-up below.
    alcMakeContextCurrent(device->context);
    device->directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    alDistanceModel(AL_NONE);

    std::unique_ptr<OpenALAudioBackend> backend(new OpenALAudioBackend(std::move(device)));
    backend->m_loopback = loopback;
    backend->m_renderOnAdvance = options.renderOnAdvance;
    backend->m_sampleRate = options.loopbackSampleRate;
    backend->m_sources.resize(static_cast<std::size_t>(voices));
    // AL holds on to an error until it is read. Clearing an older one here makes the check after
    // alGenSources speak for that call alone.
    alGetError();
    alGenSources(voices, backend->m_sources.data());
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Error(Concat("audio: OpenAL cannot create ", voices, " sources"));
        // The names were never generated, so the list is emptied to keep the destructor from
        // deleting them. Destroying the backend on return still closes the context and device.
        backend->m_sources.clear();
        return nullptr;
    }
    for (ALuint source : backend->m_sources)
    {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        // A source's maximum gain is 1 by default, which would cut off the gains between 1 and
        // MAX_VOICE_GAIN that the clamps elsewhere let through.
        alSourcef(source, AL_MAX_GAIN, MAX_VOICE_GAIN);
        if (backend->m_device->directChannels)
        {
            alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        }
    }
    backend->m_streams.resize(static_cast<std::size_t>(voices));
    backend->m_scratch.resize(SCRATCH_FRAMES * 2);
    Log::Info(Concat("audio: ", backend->Name(), " with ", voices, " voices"));
    return backend;
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Device> device) : m_device(std::move(device)) {}

// Tears down in order of dependence: sources let go of their buffers and are deleted, then the
// stream buffers, then the context, then the device. AL refuses to delete a buffer that a source
// still holds. Buffers from CreateBuffer are not tracked here; releasing them is up to the caller,
// through DestroyBuffer.
OpenALAudioBackend::~OpenALAudioBackend()
{
    if (!m_sources.empty())
    {
        for (ALuint source : m_sources)
        {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
    }
    for (Stream& stream : m_streams)
    {
        if (stream.made)
        {
            alDeleteBuffers(STREAM_BUFFERS, stream.buffers);
        }
    }
    // Another context may have been made current since, and that one must be left in place.
    if (alcGetCurrentContext() == m_device->context)
    {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(m_device->context);
    alcCloseDevice(m_device->device);
}

std::string_view OpenALAudioBackend::Name() const
{
    return m_loopback ? "OpenAL loopback" : "OpenAL";
}

AudioBackend::BufferId OpenALAudioBackend::CreateBuffer(const AudioClip& clip)
{
    if (clip.samples.empty() || (clip.channels != 1 && clip.channels != 2))
    {
        Log::Error(Concat(clip.name, ": no playable samples"));
        return NO_BUFFER;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // AL copies the samples, so the clip's data need not outlive this call. The size is in bytes
    // over both channels: 1000 stereo frames are 2000 samples, or 4000 bytes.
    alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Error(Concat(clip.name, ": OpenAL refused the clip data"));
        alDeleteBuffers(1, &buffer);
        return NO_BUFFER;
    }
    return buffer;
}

void OpenALAudioBackend::DestroyBuffer(BufferId buffer)
{
    if (buffer != NO_BUFFER)
    {
        ALuint id = buffer;
        alDeleteBuffers(1, &id);
    }
}

// Starts a clip on the voice, replacing whatever it held. The source is stopped first because AL
// does not accept a new buffer on a playing source. Setting the buffer also drops any stream
// queue, which is what lets ReleaseStream reclaim those buffers next. With NO_BUFFER the voice is
// not started.
void OpenALAudioBackend::Play(int voice, const VoicePlay& play)
{
    const ALuint source = m_sources[static_cast<std::size_t>(voice)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(play.buffer));
    ReleaseStream(voice);
    alSourcef(source, AL_GAIN, std::clamp(play.gain, 0.0f, MAX_VOICE_GAIN));
    alSourcef(source, AL_PITCH, std::max(play.pitch, 0.0f));
    alSourcei(source, AL_LOOPING, play.loop ? AL_TRUE : AL_FALSE);
    if (play.buffer != NO_BUFFER)
    {
        alSourcePlay(source);
    }
}

void OpenALAudioBackend::ReleaseStream(int voice)
{
    // A stopped source with no buffer set has let go of its whole queue.
    Stream& stream = m_streams[static_cast<std::size_t>(voice)];
    if (stream.made)
    {
        // Refills the free list from the full set rather than unqueuing one by one, so it is
        // correct only after the source has been stopped and its buffer replaced or cleared. A
        // voice that has never streamed has nothing to reclaim.
        std::copy(std::begin(stream.buffers), std::end(stream.buffers), stream.free);
        stream.freeCount = STREAM_BUFFERS;
    }
}

// Empties the voice and readies it for chunks; the sound itself starts in QueueStream. If the
// buffers cannot be made, the free list stays empty, so StreamSpace gives 0 and QueueStream
// refuses, and the next StartStream tries again.
void OpenALAudioBackend::StartStream(int voice, const VoicePlay& play)
{
    const ALuint source = m_sources[static_cast<std::size_t>(voice)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    Stream& stream = m_streams[static_cast<std::size_t>(voice)];
    if (!stream.made)
    {
        alGetError();
        alGenBuffers(STREAM_BUFFERS, stream.buffers);
        stream.made = alGetError() == AL_NO_ERROR;
        if (!stream.made)
        {
            Log::Error(Concat("audio: OpenAL cannot create the buffers to stream \"", play.clip, "\""));
        }
    }
    ReleaseStream(voice);
    // A looping source repeats its whole queue and never reports a buffer as processed, so a loop
    // flag left by an earlier Play would starve StreamSpace.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, std::clamp(play.gain, 0.0f, MAX_VOICE_GAIN));
    alSourcef(source, AL_PITCH, std::max(play.pitch, 0.0f));
}

int OpenALAudioBackend::StreamSpace(int voice)
{
    Stream& stream = m_streams[static_cast<std::size_t>(voice)];
    if (!stream.made)
    {
        return 0;
    }
    const ALuint source = m_sources[static_cast<std::size_t>(voice)];
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // The bound on freeCount keeps the free array from overflowing, and skips unqueuing when all
    // buffers are already back, as after Play.
    while (processed-- > 0 && stream.freeCount < STREAM_BUFFERS)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        stream.free[stream.freeCount++] = buffer;
    }
    return stream.freeCount;
}

// Copies one chunk into a free buffer and appends it to the voice's queue. Returns false, leaving
// the free list as it was, when no buffer is free, the format is not mono or stereo, or AL refuses
// the data.
bool OpenALAudioBackend::QueueStream(int voice, const std::int16_t* samples, int frames, int channels,
                                     int sampleRate)
{
    Stream& stream = m_streams[static_cast<std::size_t>(voice)];
    if (stream.freeCount == 0 || frames <= 0 || (channels != 1 && channels != 2))
    {
        return false;
    }
    const ALuint source = m_sources[static_cast<std::size_t>(voice)];
    const ALuint buffer = stream.free[--stream.freeCount];
    alGetError();
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                 static_cast<ALsizei>(static_cast<std::size_t>(frames) * channels * sizeof(std::int16_t)),
                 sampleRate);
    alSourceQueueBuffers(source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Error("audio: OpenAL refused a chunk of streamed music");
        // Goes back into the slot it was taken from, so a refused chunk does not cost the voice a
        // buffer.
        stream.free[stream.freeCount++] = buffer;
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A stopped source restarts from the head of its queue, so call StreamSpace before queuing to
    // take off the finished chunks; otherwise they would be heard again.
    if (state != AL_PLAYING)
    {
        alSourcePlay(source); // the first chunk, or the queue ran dry
    }
    return true;
}

void OpenALAudioBackend::SetGain(int voice, float gain)
{
    alSourcef(m_sources[static_cast<std::size_t>(voice)], AL_GAIN, std::clamp(gain, 0.0f, MAX_VOICE_GAIN));
}

void OpenALAudioBackend::SetPitch(int voice, float pitch)
{
    alSourcef(m_sources[static_cast<std::size_t>(voice)], AL_PITCH, std::max(pitch, 0.0f));
}

void OpenALAudioBackend::Stop(int voice)
{
    const ALuint source = m_sources[static_cast<std::size_t>(voice)];
    alSourceStop(source);
    // Detach the buffer so a later DestroyBuffer never finds it in use.
    alSourcei(source, AL_BUFFER, 0);
    // Must follow the detach above, which is what empties the queue.
    ReleaseStream(voice);
}

bool OpenALAudioBackend::IsPlaying(int voice) const
{
    // The starting value makes a failed query read as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(m_sources[static_cast<std::size_t>(voice)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenALAudioBackend::Advance(double seconds)
{
    if (!m_loopback || !m_renderOnAdvance || seconds <= 0.0)
    {
        return;
    }
    // Fractions of a frame carry over between calls, so short steps do not drift. At 44100 Hz,
    // 0.033 seconds is 1455.3 frames: one step of 1024, one of 431, and 0.3 kept for next time.
    m_pendingFrames += seconds * m_sampleRate;
    while (m_pendingFrames >= 1.0)
    {
        const int frames = static_cast<int>(std::min<double>(m_pendingFrames, SCRATCH_FRAMES));
        m_device->renderSamples(m_device->device, m_scratch.data(), frames);
        m_pendingFrames -= frames;
    }
}

// Moves the voices on by the frames it mixes, independently of m_pendingFrames. `out` needs room
// for two floats per frame, and is left untouched on a real device.
void OpenALAudioBackend::Render(float* out, int frames)
{
    if (m_loopback && frames > 0)
    {
        m_device->renderSamples(m_device->device, out, frames);
    }
}

} // namespace tw
