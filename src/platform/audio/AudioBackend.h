#pragma once

#include <cstdint>
#include <string_view>

namespace tw
{

struct AudioClip;

// What the audio service asks of a sound device: clip buffers and a fixed pool of voices created
// once when the backend starts. Voices are numbered 0..VoiceCount()-1 and never reallocated; the
// service decides which voice plays what. Every call is main-thread only and, apart from
// CreateBuffer/DestroyBuffer, must not allocate.
class AudioBackend
{
public:
    using BufferId = std::uint32_t;
    static constexpr BufferId NO_BUFFER = 0;

    // Everything about one start of a voice. The names describe the play for backends that
    // record it; they are only valid during the call.
    struct VoicePlay
    {
        BufferId buffer = NO_BUFFER;
        float gain = 1.0f;  // final linear gain, bus chain included
        float pitch = 1.0f; // final playback-rate factor, bus chain included
        bool loop = false;
        std::string_view group;
        std::string_view clip;
        std::string_view bus;
        float volume = 1.0f;   // the play's own volume (group volume x factor), before buses
        float ownPitch = 1.0f; // the play's own pitch, before buses
    };

    virtual ~AudioBackend() = default;

    // A short name for the log ("OpenAL", "OpenAL loopback", "null").
    virtual std::string_view Name() const = 0;
    // True when nothing is heard (null backend, or a loopback device nobody listens to).
    virtual bool IsSilent() const = 0;

    // Uploads the clip; NO_BUFFER when the device refuses it (the error is logged).
    virtual BufferId CreateBuffer(const AudioClip& clip) = 0;
    // The buffer must no longer be playing on any voice.
    virtual void DestroyBuffer(BufferId buffer) = 0;

    virtual int VoiceCount() const = 0;
    // Stops whatever the voice played and starts `play` from its first sample.
    virtual void Play(int voice, const VoicePlay& play) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void Stop(int voice) = 0;
    // False once a non-looping voice has reached its end or was stopped.
    virtual bool IsPlaying(int voice) const = 0;

    // Streaming (the music): the voice plays the chunks queued on it one after the other with no
    // gap, for as long as chunks keep coming, and falls silent when its queue runs dry (playing
    // again from the next chunk queued). At most STREAM_BUFFERS chunks wait at once.
    static constexpr int STREAM_BUFFERS = 4;
    // Stops whatever the voice played and empties its queue; `play.buffer` and `play.loop` are
    // not used. Sound starts with the first chunk queued.
    virtual void StartStream(int voice, const VoicePlay& play) = 0;
    // How many more chunks the voice takes now; chunks it has finished are released first.
    virtual int StreamSpace(int voice) = 0;
    // Queues interleaved 16-bit samples: `frames` frames of `channels` (1 or 2) at `sampleRate`.
    // False (logged) when the device refuses them or the queue is full.
    virtual bool QueueStream(int voice, const std::int16_t* samples, int frames, int channels,
                             int sampleRate) = 0;

    // Real time has passed. A device with its own clock ignores this; the null backend advances
    // its playback positions, and an unattended loopback device renders (and drops) the samples
    // so voices still finish.
    virtual void Advance(double seconds) = 0;
};

} // namespace tw
