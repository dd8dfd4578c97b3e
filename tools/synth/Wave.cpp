/*
 * Converts float samples to 16-bit PCM and writes them behind a RIFF/WAVE header, putting each
 * number out byte by byte so that the file is little-endian on every host.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tw
{

namespace
{

void PutU32(std::ofstream& out, std::uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(bytes, 4);
}

void PutU16(std::ofstream& out, std::uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(bytes, 2);
}

} // namespace

std::vector<std::int16_t> Wave::ToPcm16() const
{
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps +1 inside the 16-bit range; -1 becomes -32767, so -32768 never
        // occurs. 0.5 gives 16383.5, which rounds to 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return pcm;
}

bool Wave::WriteWav(const std::filesystem::path& path) const
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
    {
        return false;
    }
    const std::vector<std::int16_t> pcm = ToPcm16();
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The size that follows this field: 4 for "WAVE", 24 for the fmt chunk with its header, 8 for
    // the data chunk's header, then the samples.
    PutU32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz mono gives 88200.
    PutU32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (std::int16_t s : pcm)
    {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    return static_cast<bool>(out);
}

} // namespace tw
