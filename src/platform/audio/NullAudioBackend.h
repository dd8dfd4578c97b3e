#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw
{

// A silent backend that keeps a record of what was played, so gameplay tests can check which
// group played which clip at which volume, pitch and bus. Voices keep time through Advance():
// a clip of d seconds at pitch p ends after d / p seconds. The record is a ring of the last
// RECORD_CAPACITY plays; recording never allocates once the backend exists.
class NullAudioBackend : public AudioBackend
{
public:
    static constexpr int RECORD_CAPACITY = 256;

    struct PlayRecord
    {
        std::string group;
        std::string clip;
        std::string bus;
        float volume = 0.0f; // the play's own volume
        float pitch = 0.0f;  // the play's own pitch
        float gain = 0.0f;   // with the bus chain
        float finalPitch = 0.0f;
        bool loop = false;
    };

    explicit NullAudioBackend(int voiceCount);

    std::string_view Name() const override { return "null"; }
    bool IsSilent() const override { return true; }
    BufferId CreateBuffer(const AudioClip& clip) override;
    void DestroyBuffer(BufferId buffer) override;
    int VoiceCount() const override { return static_cast<int>(m_voices.size()); }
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

    // Plays since the start or the last ClearRecords; RecordCount() may exceed RECORD_CAPACITY,
    // Records() then holds only the latest ones, oldest first.
    std::int64_t RecordCount() const { return m_recordCount; }
    std::vector<PlayRecord> Records() const;
    void ClearRecords() { m_recordCount = 0; }

    // The current gain and pitch of a voice, as last set (bus changes included).
    float VoiceGain(int voice) const { return m_voices[static_cast<std::size_t>(voice)].gain; }
    float VoicePitch(int voice) const { return m_voices[static_cast<std::size_t>(voice)].pitch; }

private:
    void Record(const VoicePlay& play);

    struct Voice
    {
        bool playing = false;
        bool loop = false;
        float gain = 0.0f;
        float pitch = 1.0f;
        double position = 0.0; // seconds into the clip, or into the first queued chunk
        double duration = 0.0;
        bool stream = false;
        double chunks[STREAM_BUFFERS] = {}; // queued chunk lengths in seconds, oldest first
        int chunkCount = 0;
    };

    std::vector<Voice> m_voices;
    std::vector<double> m_bufferDurations; // index = BufferId - 1; negative = free
    std::vector<PlayRecord> m_records;
    std::int64_t m_recordCount = 0;
};

} // namespace tw
