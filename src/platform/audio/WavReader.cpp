/*
 * Decodes a WAV file held completely in memory into an AudioClip. ReadFile fetches the bytes, and
 * Parse walks the chunks after the 12-byte header, keeping the channel count and sample rate from
 * the format chunk until the data chunk needs them. The first data chunk ends the walk, and chunks
 * of other kinds are skipped.
 */
#include "platform/audio/WavReader.h"

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"

#include <cstring>
#include <vector>

namespace tw
{

namespace
{

// Assembles little-endian bytes one at a time, so neither the host's byte order nor the pointer's
// alignment matters: 44 AC 00 00 (hex) gives 44100. The casts keep the shift by 24 out of signed
// arithmetic.
std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::optional<AudioClip> Fail(std::string_view sourceName, std::string_view what)
{
    Log::Error(Concat(sourceName, ": ", what));
    return std::nullopt;
}

} // namespace

std::optional<AudioClip> WavReader::ReadFile(const std::filesystem::path& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes)
    {
        return Fail(path.string(), "cannot open the sound file");
    }
    std::optional<AudioClip> clip = Parse(*bytes, path.string());
    // Parse leaves the name unset; only a clip read from a file gets one, "Flipper" for
    // "Flipper.wav".
    if (clip)
    {
        clip->name = path.stem().string();
    }
    return clip;
}

std::optional<AudioClip> WavReader::Parse(std::span<const std::uint8_t> bytes, std::string_view sourceName)
{
    // The size is tested first so that both comparisons stay inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    {
        return Fail(sourceName, "not a RIFF/WAVE file");
    }
    int channels = 0;
    int sampleRate = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size())
    {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint32_t size = ReadU32(chunk + 4);
        const std::size_t body = pos + 8;
        // Compared by subtraction so that a huge size cannot overflow a sum. The loop condition
        // guarantees body <= bytes.size(), so the subtraction cannot wrap.
        if (size > bytes.size() - body)
        {
            return Fail(sourceName, "a chunk runs past the end of the file");
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // The last field read below is the two bytes at offset 14, hence at least 16.
            if (size < 16)
            {
                return Fail(sourceName, "format chunk too short");
            }
            const std::uint16_t format = ReadU16(bytes.data() + body);
            channels = ReadU16(bytes.data() + body + 2);
            // A rate too large for int turns negative here and fails the range test below.
            sampleRate = static_cast<int>(ReadU32(bytes.data() + body + 4));
            const std::uint16_t bits = ReadU16(bytes.data() + body + 14);
            // 0xFFFE (extensible) is accepted when its samples are plain 16-bit PCM.
            if ((format != 1 && format != 0xFFFE) || bits != 16)
            {
                return Fail(sourceName, "only 16-bit PCM is supported");
            }
            if (channels != 1 && channels != 2)
            {
                return Fail(sourceName, Concat("unsupported channel count ", channels));
            }
            if (sampleRate < 1000 || sampleRate > 192000)
            {
                return Fail(sourceName, Concat("unsupported sample rate ", sampleRate));
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // Without a format chunk `channels` is still 0, and the frame count below would divide
            // by zero.
            if (!haveFormat)
            {
                return Fail(sourceName, "data chunk before the format chunk");
            }
            AudioClip clip;
            clip.sampleRate = sampleRate;
            clip.channels = channels;
            // Rounds down to whole frames: 10 bytes of stereo make 10 / 4 = 2 frames, or 4
            // samples, and the last 2 bytes are dropped.
            const std::size_t frames = size / (2u * static_cast<unsigned>(channels));
            clip.samples.resize(frames * static_cast<std::size_t>(channels));
            for (std::size_t i = 0; i < clip.samples.size(); ++i)
            {
                clip.samples[i] = static_cast<std::int16_t>(ReadU16(bytes.data() + body + 2 * i));
            }
            if (clip.samples.empty())
            {
                return Fail(sourceName, "no samples");
            }
            return clip;
        }
        // Chunks are padded to an even length that `size` leaves out: a body of 5 bytes is
        // followed by 1 pad byte, so the next chunk starts 6 bytes after `body`.
        pos = body + size + (size & 1u);
    }
    return Fail(sourceName, haveFormat ? "no data chunk" : "no format chunk");
}

} // namespace tw
