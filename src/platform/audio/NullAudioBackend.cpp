/*
 * Stands in for a sound device by tracking time alone: nothing is mixed, and a clip is reduced to
 * its length in seconds. Play and StartStream set up a voice and log the request through Record,
 * QueueStream adds chunk lengths to a streaming voice, and Advance moves playing voices on and
 * ends them. Time passes only in Advance, so no clip finishes between calls to it. Voice numbers
 * index m_voices unchecked, so callers must keep them from 0 to VoiceCount() - 1.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace tw
{

NullAudioBackend::NullAudioBackend(int voiceCount)
    : m_voices(static_cast<std::size_t>(voiceCount > 0 ? voiceCount : 0)), m_records(RECORD_CAPACITY)
{
    for (PlayRecord& record : m_records)
    {
        // Names longer than this still work; they only cost an allocation.
        record.group.reserve(64);
        record.clip.reserve(64);
        record.bus.reserve(32);
    }
}

AudioBackend::BufferId NullAudioBackend::CreateBuffer(const AudioClip& clip)
{
    for (std::size_t i = 0; i < m_bufferDurations.size(); ++i)
    {
        // A negative length marks a slot given up by DestroyBuffer. Reusing it keeps the other ids
        // stable, but an old id may later name a different clip: with slot 1 free, the next clip
        // gets id 2.
        if (m_bufferDurations[i] < 0.0)
        {
            m_bufferDurations[i] = clip.DurationSeconds();
            return static_cast<BufferId>(i + 1);
        }
    }
    m_bufferDurations.push_back(clip.DurationSeconds());
    return static_cast<BufferId>(m_bufferDurations.size());
}

void NullAudioBackend::DestroyBuffer(BufferId buffer)
{
    if (buffer != NO_BUFFER && buffer <= m_bufferDurations.size())
    {
        // Voices already playing this buffer carry on, because Play copied its length into the
        // voice.
        m_bufferDurations[buffer - 1] = -1.0;
    }
}

void NullAudioBackend::Play(int voice, const VoicePlay& play)
{
    Voice& v = m_voices[static_cast<std::size_t>(voice)];
    const bool valid = play.buffer != NO_BUFFER && play.buffer <= m_bufferDurations.size() &&
                       m_bufferDurations[play.buffer - 1] >= 0.0;
    // An unknown or destroyed buffer leaves the voice silent, yet the request is still recorded
    // below.
    v.playing = valid;
    v.loop = play.loop;
    v.gain = play.gain;
    v.pitch = play.pitch;
    v.position = 0.0;
    v.duration = valid ? m_bufferDurations[play.buffer - 1] : 0.0;
    v.stream = false;
    v.chunkCount = 0;
    Record(play);
}

void NullAudioBackend::StartStream(int voice, const VoicePlay& play)
{
    Voice& v = m_voices[static_cast<std::size_t>(voice)];
    // A stream counts as playing only once QueueStream has given it a first chunk.
    v.playing = false;
    v.loop = false;
    v.gain = play.gain;
    v.pitch = play.pitch;
    v.position = 0.0;
    v.duration = 0.0;
    v.stream = true;
    v.chunkCount = 0;
    Record(play);
}

int NullAudioBackend::StreamSpace(int voice)
{
    const Voice& v = m_voices[static_cast<std::size_t>(voice)];
    return v.stream ? STREAM_BUFFERS - v.chunkCount : 0;
}

bool NullAudioBackend::QueueStream(int voice, const std::int16_t*, int frames, int channels, int sampleRate)
{
    Voice& v = m_voices[static_cast<std::size_t>(voice)];
    if (!v.stream || v.chunkCount == STREAM_BUFFERS || frames <= 0 || channels < 1 || sampleRate <= 0)
    {
        return false;
    }
    // Frames count once per channel set, so the channel count does not affect the length: 22050
    // frames at 44100 Hz last 0.5 seconds.
    v.chunks[v.chunkCount++] = static_cast<double>(frames) / sampleRate;
    v.playing = true;
    return true;
}

void NullAudioBackend::Record(const VoicePlay& play)
{
    // The count keeps growing while the slot wraps: with 256 plays recorded, the next one
    // overwrites slot 0.
    PlayRecord& record = m_records[static_cast<std::size_t>(m_recordCount % RECORD_CAPACITY)];
    record.group.assign(play.group);
    record.clip.assign(play.clip);
    record.bus.assign(play.bus);
    record.volume = play.volume;
    record.pitch = play.ownPitch;
    record.gain = play.gain;
    record.finalPitch = play.pitch;
    record.loop = play.loop;
    ++m_recordCount;
}

void NullAudioBackend::SetGain(int voice, float gain)
{
    m_voices[static_cast<std::size_t>(voice)].gain = gain;
}

void NullAudioBackend::SetPitch(int voice, float pitch)
{
    m_voices[static_cast<std::size_t>(voice)].pitch = pitch;
}

void NullAudioBackend::Stop(int voice)
{
    Voice& v = m_voices[static_cast<std::size_t>(voice)];
    v.playing = false;
    v.chunkCount = 0;
}

bool NullAudioBackend::IsPlaying(int voice) const
{
    return m_voices[static_cast<std::size_t>(voice)].playing;
}

void NullAudioBackend::Advance(double seconds)
{
    for (Voice& v : m_voices)
    {
        if (!v.playing)
        {
            continue;
        }
        // Pitch scales the speed, so at pitch 2 half a second moves the voice on by one second of
        // clip.
        v.position += seconds * v.pitch;
        if (v.stream)
        {
            // Played chunks leave the queue; a dry queue falls silent.
            while (v.chunkCount > 0 && v.position >= v.chunks[0])
            {
                // The remainder carries into the next chunk: with chunks of 0.5 and 0.25 seconds,
                // position 0.6 drops the first and leaves 0.1 in the second.
                v.position -= v.chunks[0];
                std::copy(v.chunks + 1, v.chunks + v.chunkCount, v.chunks);
                --v.chunkCount;
            }
            if (v.chunkCount == 0)
            {
                v.playing = false;
                v.position = 0.0;
            }
            continue;
        }
        if (v.position >= v.duration)
        {
            if (v.loop && v.duration > 0.0)
            {
                // Subtracting whole lengths keeps the overshoot, so a 2 second loop at position
                // 2.5 goes on from 0.5. The check for a positive length above keeps this loop from
                // running forever.
                while (v.position >= v.duration)
                {
                    v.position -= v.duration;
                }
            }
            else
            {
                v.playing = false;
            }
        }
    }
}

std::vector<NullAudioBackend::PlayRecord> NullAudioBackend::Records() const
{
    std::vector<PlayRecord> out;
    // With 300 plays recorded, 256 are kept and the loop runs from play 44 to play 299, which
    // gives oldest first.
    const std::int64_t kept = m_recordCount < RECORD_CAPACITY ? m_recordCount : RECORD_CAPACITY;
    for (std::int64_t i = m_recordCount - kept; i < m_recordCount; ++i)
    {
        out.push_back(m_records[static_cast<std::size_t>(i % RECORD_CAPACITY)]);
    }
    return out;
}

} // namespace tw
