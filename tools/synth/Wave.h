#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tw
{

// Synthesised sound before it is written: interleaved float samples in [-1, 1].
struct Wave
{
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double DurationSeconds() const { return static_cast<double>(FrameCount()) / sampleRate; }
    // Rounds to 16-bit, clamping anything outside [-1, 1].
    std::vector<std::int16_t> ToPcm16() const;
    // A 16-bit PCM RIFF/WAVE file; false when it cannot be written.
    bool WriteWav(const std::filesystem::path& path) const;
};

} // namespace tw
