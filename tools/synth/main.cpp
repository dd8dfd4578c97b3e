// tw_synth <clip.json> <out.wav>: renders one clip descriptor to a 16-bit WAV file.

#include "Synthesiser.h"
#include "platform/core/Log.h"

#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        tw::Log::Error("usage: tw_synth <clip.json> <out.wav>");
        // Exit code 2 means wrong usage; a failed load, render or write gives 1.
        return 2;
    }
    const std::filesystem::path in = argv[1];
    const std::filesystem::path out = argv[2];
    std::optional<tw::ClipRecipe> recipe = tw::Synthesiser::LoadDescriptor(in);
    if (!recipe)
    {
        return 1;
    }
    std::optional<tw::Wave> wave = tw::Synthesiser::Render(*recipe, in.string());
    if (!wave)
    {
        return 1;
    }
    std::error_code ec;
    // The error code keeps this from throwing, and its value is not examined: a bare "out.wav" has
    // an empty parent, yet WriteWav can still create it in the current folder.
    std::filesystem::create_directories(out.parent_path(), ec);
    if (!wave->WriteWav(out))
    {
        tw::Log::Error(tw::Concat(out.string(), ": cannot write the sound file"));
        return 1;
    }
    return 0;
}
