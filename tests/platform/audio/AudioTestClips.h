#pragma once

#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace tw::test
{

// A clip holding one constant value: after the mixer, its level is its gain, exactly, and its
// length is easy to find, so volume, pitch and timing can be measured on the output.
inline AudioClip ConstantClip(float level, int frames, int sampleRate = 44100, int channels = 1)
{
    AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    clip.samples.assign(static_cast<std::size_t>(frames * channels),
                        static_cast<std::int16_t>(std::lround(level * 32767.0f)));
    return clip;
}

} // namespace tw::test
