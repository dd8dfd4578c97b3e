#pragma once

#include "Wave.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

// What a clip descriptor ("<name>.clip.json") asks for:
//   { "recipe": "BallCollision", "sampleRate": 44100, "seed": 3, "params": { "pitch": 1.1 } }
struct ClipRecipe
{
    std::string recipe;
    int sampleRate = 44100;
    std::uint32_t seed = 1;
    nlohmann::json params = nlohmann::json::object();

    // A number from params, or `fallback` when it is absent or not a number.
    double Param(const char* key, double fallback) const;
};

// Our sound synthesiser: turns clip recipes into waves, deterministically (the same recipe gives
// the same samples on every machine and run). Sound effects are mono one-shots that start and end
// at silence; music recipes give stereo loops of whole bars whose end runs straight into their
// start. Bad descriptors and unknown recipes are logged as "file: what is wrong".
class Synthesiser
{
public:
    static constexpr std::string_view FILE_SUFFIX = ".clip.json";

    static std::optional<ClipRecipe> ParseDescriptor(std::string_view text, std::string_view sourceName);
    static std::optional<ClipRecipe> LoadDescriptor(const std::filesystem::path& path);
    static std::optional<Wave> Render(const ClipRecipe& recipe, std::string_view sourceName);
    static std::vector<std::string_view> RecipeNames();
    // For music recipes: the loop length in frames the recipe promises (whole bars); 0 otherwise.
    static int LoopFrames(const ClipRecipe& recipe);
};

// The sound-effect recipes (SoundRecipes.cpp) and the music recipe (MusicRecipe.cpp).
namespace synth
{
using RecipeFunction = Wave (*)(const ClipRecipe&);
struct RecipeEntry
{
    std::string_view name;
    RecipeFunction render;
};
const std::vector<RecipeEntry>& SoundRecipes();
Wave RenderMusic(const ClipRecipe& recipe);
int MusicLoopFrames(const ClipRecipe& recipe);
} // namespace synth

} // namespace tw
