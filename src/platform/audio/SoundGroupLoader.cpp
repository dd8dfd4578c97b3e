/*
 * Turns descriptor files into SoundGroupDesc values. LoadFolder gathers the matching paths and
 * passes each to LoadFile, which takes the group name from the file name, reads the text and hands
 * both to Parse. Parse starts from a default SoundGroupDesc, overwrites the fields the JSON names
 * and returns at the first wrong one, so a refused descriptor logs one error. Nothing is kept
 * between calls.
 */
#include "platform/audio/SoundGroupLoader.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tw
{

namespace
{

// Returns the empty result itself, so a caller can log and refuse in a single return statement.
std::optional<SoundGroupDesc> Fail(std::string_view sourceName, std::string_view what)
{
    Log::Error(Concat(sourceName, ": ", what));
    return std::nullopt;
}

// Reads an optional number field into `out`; false (with `error` set) when present but wrong.
bool ReadNumber(const nlohmann::json& doc, const char* key, float low, float high, float& out,
                std::string& error)
{
    const auto it = doc.find(key);
    if (it == doc.end())
    {
        // A missing key counts as success and leaves `out` alone, which is how the caller's
        // default survives.
        return true;
    }
    if (!it->is_number())
    {
        error = Concat("\"", key, "\" must be a number");
        return false;
    }
    const double value = it->get<double>();
    // Checked as a double, before narrowing to float. With volume's range of 0 to 4, 4.0 passes
    // and 4.5 is refused.
    if (!std::isfinite(value) || value < low || value > high)
    {
        error = Concat("\"", key, "\" must be between ", low, " and ", high);
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

} // namespace

std::string SoundGroupLoader::GroupNameFromPath(const std::filesystem::path& path)
{
    const std::string file = path.filename().string();
    // The size test also turns away a file called just ".group.json", which would give an empty
    // name. "Flipper.group.json" has 18 characters, the suffix 11, so the first 7 remain:
    // "Flipper". The match is case-sensitive.
    if (file.size() <= FILE_SUFFIX.size() || !file.ends_with(FILE_SUFFIX))
    {
        return {};
    }
    return file.substr(0, file.size() - FILE_SUFFIX.size());
}

std::optional<SoundGroupDesc> SoundGroupLoader::LoadFile(const std::filesystem::path& path)
{
    const std::string name = GroupNameFromPath(path);
    if (name.empty())
    {
        return Fail(path.string(), Concat("a sound-group descriptor's name ends in ", FILE_SUFFIX));
    }
    std::ifstream in(path);
    if (!in)
    {
        return Fail(path.string(), "cannot open the sound-group descriptor");
    }
    // An empty file leaves `text` empty, and Parse then refuses it as invalid JSON.
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), name);
}

std::optional<SoundGroupDesc> SoundGroupLoader::Parse(std::string_view text, std::string_view sourceName,
                                                      std::string_view name)
{
    nlohmann::json doc;
    try
    {
        doc = nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::exception& e)
    {
        return Fail(sourceName, Concat("not valid JSON (", e.what(), ")"));
    }
    // Without this test a top-level array would be reported as lacking "clips", since find() on a
    // non-object finds nothing.
    if (!doc.is_object())
    {
        return Fail(sourceName, "a sound-group descriptor is a JSON object");
    }
    if (name.empty())
    {
        return Fail(sourceName, "the sound group has no name");
    }

    SoundGroupDesc desc;
    desc.name = std::string(name);

    const auto clips = doc.find("clips");
    if (clips == doc.end() || !clips->is_array() || clips->empty())
    {
        return Fail(sourceName, "\"clips\" must be a non-empty array of clip paths");
    }
    for (const nlohmann::json& clip : *clips)
    {
        // The type test must come first: get_ref throws on a value that is not a string, and no
        // handler surrounds this loop.
        if (!clip.is_string() || clip.get_ref<const std::string&>().empty())
        {
            return Fail(sourceName, "every entry of \"clips\" must be a clip path");
        }
        desc.clips.push_back(clip.get<std::string>());
    }

    if (const auto variation = doc.find("variation"); variation != doc.end())
    {
        // A value of another type takes the same refusal as an unknown word, instead of get
        // throwing. The comparison is case-sensitive.
        const std::string value = variation->is_string() ? variation->get<std::string>() : std::string();
        if (value == "random")
        {
            desc.variation = SoundGroupDesc::Variation::Random;
        }
        else if (value == "inTurn")
        {
            desc.variation = SoundGroupDesc::Variation::InTurn;
        }
        else
        {
            return Fail(sourceName, "\"variation\" must be \"random\" or \"inTurn\"");
        }
    }

    std::string error;
    // ReadNumber writes floats, so the limit passes through one. It starts at the struct's
    // default, which a descriptor without the key keeps.
    float voiceLimit = static_cast<float>(desc.voiceLimit);
    // The chain stops at the first failure, so `error` describes that field.
    if (!ReadNumber(doc, "volume", 0.0f, 4.0f, desc.volume, error) ||
        !ReadNumber(doc, "pitch", 0.01f, 4.0f, desc.pitch, error) ||
        !ReadNumber(doc, "pitchVariation", 0.0f, 0.9f, desc.pitchVariation, error) ||
        !ReadNumber(doc, "voiceLimit", 1.0f, 64.0f, voiceLimit, error))
    {
        return Fail(sourceName, error);
    }
    // The range test lets 6.5 through; this one refuses it rather than letting the cast cut it to
    // 6.
    if (voiceLimit != std::floor(voiceLimit))
    {
        return Fail(sourceName, "\"voiceLimit\" must be a whole number");
    }
    desc.voiceLimit = static_cast<int>(voiceLimit);

    if (const auto bus = doc.find("bus"); bus != doc.end())
    {
        // Only the type and emptiness are checked here, not whether a bus of that name exists.
        if (!bus->is_string() || bus->get_ref<const std::string&>().empty())
        {
            return Fail(sourceName, "\"bus\" must be a bus name");
        }
        desc.bus = bus->get<std::string>();
    }
    if (const auto loop = doc.find("loop"); loop != doc.end())
    {
        if (!loop->is_boolean())
        {
            return Fail(sourceName, "\"loop\" must be true or false");
        }
        desc.loop = loop->get<bool>();
    }
    return desc;
}

std::vector<SoundGroupDesc> SoundGroupLoader::LoadFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With `ec` passed, a folder that cannot be opened yields no entries instead of throwing; the
    // error is logged below and the result is an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        if (entry.is_regular_file() && !GroupNameFromPath(entry.path()).empty())
        {
            files.push_back(entry.path());
        }
    }
    if (ec)
    {
        Log::Error(Concat(folder.string(), ": cannot list the sound-group folder (", ec.message(), ")"));
    }
    // Directory iteration order is unspecified, so sorting gives the groups a repeatable order.
    std::sort(files.begin(), files.end());
    std::vector<SoundGroupDesc> groups;
    for (const auto& file : files)
    {
        // LoadFile has already logged the reason for a refusal, so an empty result is simply
        // passed over.
        if (std::optional<SoundGroupDesc> desc = LoadFile(file))
        {
            groups.push_back(std::move(*desc));
        }
    }
    return groups;
}

} // namespace tw
