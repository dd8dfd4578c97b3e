/*
 * Turns the JSON text of a clip descriptor into a ClipRecipe, and a ClipRecipe into a Wave.
 * LoadDescriptor reads a file and passes its text to ParseDescriptor, which checks the fields in
 * turn and stops at the first problem; Render then looks the recipe up by name and calls its
 * function. Music is not in the effects table, so name checks, rendering and listing treat it
 * separately. Failures are logged with the source name and returned as an empty optional.
 */
#include "Synthesiser.h"

#include "platform/core/Log.h"

#include <fstream>
#include <sstream>

namespace tw
{

namespace
{

constexpr std::string_view MUSIC_RECIPE = "Music";

// Logs and returns the empty result in one step, so a parse check can report and leave with a
// single return.
std::optional<ClipRecipe> Fail(std::string_view sourceName, std::string_view what)
{
    Log::Error(Concat(sourceName, ": ", what));
    return std::nullopt;
}

bool KnownRecipe(std::string_view name)
{
    if (name == MUSIC_RECIPE)
    {
        return true;
    }
    for (const synth::RecipeEntry& entry : synth::SoundRecipes())
    {
        if (entry.name == name)
        {
            return true;
        }
    }
    return false;
}

} // namespace

// Falls back silently for a missing key or a value of another type: a pitch written as the string
// "1.1" gives the fallback, while the integer 2 is accepted as 2.0.
double ClipRecipe::Param(const char* key, double fallback) const
{
    const auto it = params.find(key);
    return it != params.end() && it->is_number() ? it->get<double>() : fallback;
}

std::optional<ClipRecipe> Synthesiser::ParseDescriptor(std::string_view text, std::string_view sourceName)
{
    nlohmann::json doc;
    // The parser throws on malformed text; catching it here turns that into the same logged
    // failure as other bad input.
    try
    {
        doc = nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::exception& e)
    {
        return Fail(sourceName, Concat("not valid JSON (", e.what(), ")"));
    }
    if (!doc.is_object())
    {
        return Fail(sourceName, "a clip descriptor is a JSON object");
    }
    ClipRecipe recipe;
    const auto name = doc.find("recipe");
    if (name == doc.end() || !name->is_string())
    {
        return Fail(sourceName, "\"recipe\" must name a synthesiser recipe");
    }
    recipe.recipe = name->get<std::string>();
    if (!KnownRecipe(recipe.recipe))
    {
        return Fail(sourceName, Concat("unknown recipe \"", recipe.recipe, "\""));
    }
    // An absent optional field keeps the default from ClipRecipe, but one that is present with a
    // bad value rejects the whole descriptor.
    if (const auto rate = doc.find("sampleRate"); rate != doc.end())
    {
        if (!rate->is_number_integer() || rate->get<int>() < 8000 || rate->get<int>() > 96000)
        {
            return Fail(sourceName, "\"sampleRate\" must be a whole number from 8000 to 96000");
        }
        recipe.sampleRate = rate->get<int>();
    }
    if (const auto seed = doc.find("seed"); seed != doc.end())
    {
        if (!seed->is_number_unsigned())
        {
            return Fail(sourceName, "\"seed\" must be a whole number of at least 0");
        }
        recipe.seed = seed->get<std::uint32_t>();
    }
    if (const auto params = doc.find("params"); params != doc.end())
    {
        if (!params->is_object())
        {
            return Fail(sourceName, "\"params\" must be an object");
        }
        // Only the object type is checked. Individual entries are read later through Param, so a
        // misspelt key goes unreported.
        recipe.params = *params;
    }
    return recipe;
}

std::optional<ClipRecipe> Synthesiser::LoadDescriptor(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
    {
        return Fail(path.string(), "cannot open the clip descriptor");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDescriptor(text.str(), path.string());
}

std::optional<Wave> Synthesiser::Render(const ClipRecipe& recipe, std::string_view sourceName)
{
    if (recipe.recipe == MUSIC_RECIPE)
    {
        // A loop length of zero or less marks unusable music settings, so this test must come
        // before RenderMusic.
        if (synth::MusicLoopFrames(recipe) > 0)
        {
            return synth::RenderMusic(recipe);
        }
        Log::Error(Concat(sourceName, ": the music recipe needs \"bpm\" in 40..240 and \"bars\" in 1..64"));
        return std::nullopt;
    }
    for (const synth::RecipeEntry& entry : synth::SoundRecipes())
    {
        if (entry.name == recipe.recipe)
        {
            return entry.render(recipe);
        }
    }
    // Reached when a ClipRecipe was built by hand rather than by ParseDescriptor, which already
    // refuses unknown names.
    Log::Error(Concat(sourceName, ": unknown recipe \"", recipe.recipe, "\""));
    return std::nullopt;
}

std::vector<std::string_view> Synthesiser::RecipeNames()
{
    std::vector<std::string_view> names;
    for (const synth::RecipeEntry& entry : synth::SoundRecipes())
    {
        names.push_back(entry.name);
    }
    names.push_back(MUSIC_RECIPE);
    return names;
}

// Effects do not loop, so they report 0.
int Synthesiser::LoopFrames(const ClipRecipe& recipe)
{
    return recipe.recipe == MUSIC_RECIPE ? synth::MusicLoopFrames(recipe) : 0;
}

} // namespace tw
