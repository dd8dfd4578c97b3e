#pragma once

#include "platform/audio/AudioBackend.h"

#include <memory>
#include <vector>

namespace tw
{

// OpenAL Soft behind the AudioBackend interface; the only file that sees AL headers is its
// source. Every voice is a head-relative source at the listener with no distance attenuation:
// the game's sounds are not positioned. Stereo clips play straight to the output channels.
//
// Start-up never fails for want of a sound card: when the default device cannot be opened, a
// loopback device (ALC_SOFT_loopback) stands in. Nobody listens to it, so Advance() renders and
// drops the samples to keep voices finishing on time. Tests ask for the loopback device on
// purpose and render it themselves (Render) to inspect the exact output.
class OpenALAudioBackend : public AudioBackend
{
public:
    struct Options
    {
        int voiceCount = 34;
        bool forceLoopback = false;
        // With a loopback device: render on Advance() (the game) or only through Render() (tests).
        bool renderOnAdvance = true;
        int loopbackSampleRate = 44100;
    };

    // None only when OpenAL cannot even give a loopback device (the error is logged); the caller
    // then falls back to the null backend.
    static std::unique_ptr<OpenALAudioBackend> Create(const Options& options);
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    std::string_view Name() const override;
    bool IsSilent() const override { return m_loopback; }
    BufferId CreateBuffer(const AudioClip& clip) override;
    void DestroyBuffer(BufferId buffer) override;
    int VoiceCount() const override { return static_cast<int>(m_sources.size()); }
    void Play(int voice, const VoicePlay& play) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void StartStream(int voice, const VoicePlay& play) override;
    int StreamSpace(int voice) override;
    bool QueueStream(int voice, const std::int16_t* samples, int frames, int channels,
                     int sampleRate) override;
    void Advance(double seconds) override;

    bool IsLoopback() const { return m_loopback; }
    // Output rate of the loopback device (0 for a real device).
    int SampleRate() const { return m_loopback ? m_sampleRate : 0; }
    // Loopback only: mixes `frames` frames of interleaved stereo float samples into `out`.
    void Render(float* out, int frames);

    // Highest gain a voice accepts; louder requests are clamped to it.
    static constexpr float MAX_VOICE_GAIN = 4.0f;

private:
    struct Device;
    explicit OpenALAudioBackend(std::unique_ptr<Device> device);

    // A voice's stream buffers, made the first time it streams; the free ones wait in `free`.
    struct Stream
    {
        unsigned int buffers[STREAM_BUFFERS] = {};
        unsigned int free[STREAM_BUFFERS] = {};
        int freeCount = 0;
        bool made = false;
    };
    void ReleaseStream(int voice);

    std::unique_ptr<Device> m_device;
    std::vector<unsigned int> m_sources;
    std::vector<Stream> m_streams;
    bool m_loopback = false;
    bool m_renderOnAdvance = true;
    int m_sampleRate = 0;
    double m_pendingFrames = 0.0;
    std::vector<float> m_scratch;
};

} // namespace tw
