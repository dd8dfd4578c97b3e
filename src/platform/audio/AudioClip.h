#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw
{

// Decoded sound data: interleaved signed 16-bit samples, one or two channels.
struct AudioClip
{
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double DurationSeconds() const
    {
        return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
    }
};

} // namespace tw
