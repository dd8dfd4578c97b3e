#pragma once

#include <string>
#include <vector>

namespace tw
{

// A named sound the game plays by name: its clip variations and how it is mixed. Written by the
// sound-group descriptors (SoundGroupLoader) or built in code.
struct SoundGroupDesc
{
    enum class Variation
    {
        Random, // any clip, never the same one twice in a row when there are several
        InTurn, // the clips one after the other, round and round
        NumVariations
    };

    std::string name;
    // Clip asset paths relative to the generated-asset root, without ".wav"
    // ("Templates/Audio/Clips/BallCollision1").
    std::vector<std::string> clips;
    Variation variation = Variation::Random;
    float volume = 1.0f;         // linear, the volume of a play with factor 1
    float pitch = 1.0f;          // used when a play names no pitch
    float pitchVariation = 0.0f; // each play's pitch is scaled by a random factor in [1 - v, 1 + v]
    std::string bus = "SFX";
    int voiceLimit = 4; // at most this many voices at once; a further play takes the oldest
    bool loop = false;
};

} // namespace tw
