/*
 * Walks the asset root and builds the catalogue from it. Scan clears earlier results, lists and
 * sorts the files, then passes them to ReadContentFile, which checks their contents and stores
 * entries by folder in m_folders and scenes by name in m_sceneFiles. Only after that can
 * BuildFolder nest the folders from the root down and ReadSceneOrder look up its names; layers,
 * tags and input are read last and need neither map. Problems collect in m_errors while the scan
 * goes on where it can, so one run can report several, and Scan succeeds only if that list stays
 * empty.
 */
#include "AssetScanner.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

namespace tw::catalogue
{

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

constexpr std::string_view SCENE_EXTENSION = ".scene.json";
constexpr std::string_view ORDER_FILE = "catalogue-order.txt";
constexpr std::string_view BUILD_ORDER_FILE = "Scenes/build-order.txt";
constexpr std::string_view LAYERS_FILE = "ProjectSettings/layers.json";
constexpr std::string_view TAGS_FILE = "ProjectSettings/tags.json";
constexpr std::string_view INPUT_FILE = "ProjectSettings/input.json";
// The generated layer masks shift a 32-bit one by the layer number, so 31 is the highest number
// that still has a bit.
constexpr int MAX_LAYER = 31;

struct KindByExtension
{
    std::string_view extension;
    std::string_view kind;
};

// The kind strings are written into the generated code as AssetKind enumerators, so each must
// match an enumerator's name exactly. Scenes are not listed because ReadContentFile handles them
// before it consults this table.
constexpr std::array<KindByExtension, 10> KINDS = {{
    {".template.json", "Template"},
    {".material.json", "Material"},
    {".clip.json", "AudioClip"},
    {".group.json", "SoundGroup"},
    {".asset.json", "DataAsset"},
    {".png", "Texture"},
    {".sprite.json", "Sprite"},
    {".font.json", "Font"},
    {".mesh.json", "Mesh"},
    {".terms.json", "Terms"},
}};

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first: for a text shorter than the suffix the subtraction would wrap
    // around and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Carriage returns count as blank, so lists saved with Windows line endings give the same names.
// For "  Fan \r", first is 2 and last is 4, so three characters remain: "Fan".
std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// "A/B/C" gives "A/B" and "A" gives "", the key of the root folder. The empty path gives itself,
// which callers that climb or compare paths have to allow for.
std::string ParentPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // Without the empty case, entries in the root folder would get a path starting with a slash.
    return folder.empty() ? name : folder + "/" + name;
}

// One part starting with a dot is enough, so a plain file inside a dot folder counts as hidden
// too.
bool IsHidden(const fs::path& relative)
{
    for (const fs::path& part : relative)
    {
        const std::string name = part.string();
        if (!name.empty() && name.front() == '.')
        {
            return true;
        }
    }
    return false;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is the useful part.
std::string JsonMessage(const json::exception& e)
{
    std::string what = e.what();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    if (what.rfind("[json.exception.", 0) == 0)
    {
        const auto end = what.find("] ");
        if (end != std::string::npos)
        {
            what.erase(0, end + 2);
        }
    }
    return what;
}

// Accepts ASCII letters, digits and underscores, not starting with a digit. The explicit ranges
// keep the answer independent of the locale, and a qualified name such as "tw::Fan" is refused
// because of its colons.
bool IsClassName(const std::string& name)
{
    if (name.empty() || (name.front() >= '0' && name.front() <= '9'))
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '_';
                       });
}

// The outline of an object list: every object is a JSON object with a name or a template, its
// components name their type, its children are an object list again. Returns what is wrong, or "".
std::string CheckObjects(const json& objects, const std::string& where)
{
    if (!objects.is_array())
    {
        return where + " is not an array";
    }
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        const json& object = objects[i];
        // The position grows with the recursion, so a message can point to a place such as
        // objects[0].children[2].components[1]. The first problem found ends the check of the
        // whole list.
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!object.is_object())
        {
            return at + " is not an object";
        }
        const auto name = object.find("name");
        const auto templ = object.find("template");
        // One usable string is enough: an object with a valid template passes even if its name is
        // missing or has another type.
        const bool hasName = name != object.end() && name->is_string();
        const bool hasTemplate = templ != object.end() && templ->is_string();
        if (!hasName && !hasTemplate)
        {
            return at + " has neither a \"name\" nor a \"template\" string";
        }
        if (const auto components = object.find("components"); components != object.end())
        {
            if (!components->is_array())
            {
                return at + ".components is not an array";
            }
            for (std::size_t c = 0; c < components->size(); ++c)
            {
                const json& component = (*components)[c];
                // The order matters: indexing a const JSON object with a missing key is undefined,
                // so contains has to succeed before the type is read.
                if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
                {
                    return at + ".components[" + std::to_string(c) + "] has no \"type\" string";
                }
            }
        }
        if (const auto children = object.find("children"); children != object.end())
        {
            if (std::string problem = CheckObjects(*children, at + ".children"); !problem.empty())
            {
                return problem;
            }
        }
    }
    return {};
}

} // namespace

AssetScanner::AssetScanner(fs::path root) : m_root(std::move(root)) {}

void AssetScanner::Error(const fs::path& file, const std::string& what)
{
    // The generic form uses forward slashes on every platform, so messages look the same
    // everywhere.
    m_errors.push_back(file.generic_string() + ": " + what);
}

bool AssetScanner::Scan()
{
    // Starting from empty state lets Scan be called again without old entries being reported as
    // duplicates.
    m_catalogue = {};
    m_errors.clear();
    m_folders.clear();
    m_sceneFiles.clear();

    std::error_code ec;
    if (!fs::is_directory(m_root, ec))
    {
        Error(m_root, "not a directory");
        return false;
    }

    std::vector<fs::path> files;
    // Failures to open or advance the iterator land in ec and end the loop; the check after it
    // then tells a failed listing from a finished one.
    for (fs::recursive_directory_iterator it(m_root, ec), end; !ec && it != end; it.increment(ec))
    {
        const fs::path relative = it->path().lexically_relative(m_root);
        if (IsHidden(relative))
        {
            if (it->is_directory())
            {
                // Keeps the iterator from entering the hidden folder, so nothing below it is
                // visited.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file())
        {
            files.push_back(relative);
        }
    }
    if (ec)
    {
        Error(m_root, "cannot be listed: " + ec.message());
        return false;
    }
    // Directory listing order varies between file systems. Sorting fixes which of two clashing
    // files is kept and the order in which errors appear.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });

    m_folders[""];
    for (const fs::path& relative : files)
    {
        ReadContentFile(relative);
    }

    // Needs the finished folder map, since it finds sub-folders by searching the map's keys.
    BuildFolder("", m_catalogue.root);
    ReadSceneOrder();
    ReadLayers();
    ReadTags();
    ReadInput();
    return m_errors.empty();
}

void AssetScanner::ReadContentFile(const fs::path& relative)
{
    const std::string fileName = relative.filename().string();
    const std::string folder = ParentPath(relative.generic_string());
    const fs::path file = m_root / relative;

    if (fileName == ORDER_FILE)
    {
        // Only the location is noted here; the list is read in BuildFolder, once the folder's
        // entries are known.
        m_folders[folder].orderFile = file;
        return;
    }
    if (EndsWith(fileName, SCENE_EXTENSION))
    {
        const std::string name = fileName.substr(0, fileName.size() - SCENE_EXTENSION.size());
        std::string unused;
        if (!CheckContent(file, "Scene", unused))
        {
            return;
        }
        // Scene names are unique across the whole tree, not per folder, because the build order
        // refers to them by bare name. Boss.scene.json in two different folders is therefore an
        // error.
        if (const auto found = m_sceneFiles.find(name); found != m_sceneFiles.end())
        {
            Error(file, "a scene named \"" + name + "\" already exists at " + found->second.generic_string());
            return;
        }
        m_sceneFiles.emplace(name, file);
        return;
    }

    for (const KindByExtension& kind : KINDS)
    {
        // A file whose whole name is the extension would leave an empty entry name, so it is
        // passed over. A file that matches no kind falls out of the loop without an error.
        if (!EndsWith(fileName, kind.extension) || fileName.size() == kind.extension.size())
        {
            continue;
        }
        Catalogue::Entry entry;
        entry.name = fileName.substr(0, fileName.size() - kind.extension.size());
        entry.path = JoinPath(folder, entry.name);
        entry.kind = std::string(kind.kind);
        entry.file = file;
        // Checked before the duplicate search, so a broken file never takes a path away from a
        // valid one.
        if (!CheckContent(file, entry.kind, entry.dataAssetClass))
        {
            return;
        }
        FolderFiles& files = m_folders[folder];
        for (const Catalogue::Entry& other : files.entries)
        {
            // Entries of different kinds share one namespace within a folder, as the path carries
            // no extension. With Fan.mesh.json and Fan.png side by side, the mesh sorts first and
            // is kept, and the image is reported.
            if (other.name == entry.name)
            {
                Error(file, "the catalogue path \"" + entry.path + "\" is already taken by " +
                                other.file.filename().string());
                return;
            }
        }
        files.entries.push_back(std::move(entry));
        // Every folder up to the root exists, so empty intermediate folders still nest.
        for (std::string up = folder; !up.empty(); up = ParentPath(up))
        {
            // Indexing creates the folder if needed. An entry in "A/B/C" also makes "A/B" and "A",
            // without which BuildFolder could not reach it from the root.
            m_folders[up];
        }
        return;
    }
}

bool AssetScanner::CheckContent(const fs::path& file, const std::string& kind, std::string& dataAssetClass)
{
    // Binary mode keeps line-ending bytes as they are; the PNG signature contains some, and text
    // mode could alter them.
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        Error(file, "cannot be read");
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    if (kind == "Texture")
    {
        static constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
        // A file shorter than the signature compares unequal as well, so empty and cut-off files
        // are refused here. Only the signature is checked, not the image data.
        if (text.compare(0, PNG_SIGNATURE.size(), PNG_SIGNATURE) != 0)
        {
            Error(file, "not a PNG image");
            return false;
        }
        return true;
    }

    json document;
    try
    {
        document = json::parse(text);
    }
    catch (const json::exception& e)
    {
        Error(file, "not valid JSON: " + JsonMessage(e));
        return false;
    }
    if (!document.is_object())
    {
        Error(file, "the top level is not a JSON object");
        return false;
    }

    if (kind == "Scene" || kind == "Template")
    {
        const auto objects = document.find("objects");
        if (objects == document.end())
        {
            Error(file, "has no \"objects\" list");
            return false;
        }
        // Past this point objects is known to be an array, so its size below is the number of root
        // objects.
        if (std::string problem = CheckObjects(*objects, "objects"); !problem.empty())
        {
            Error(file, problem);
            return false;
        }
        if (kind == "Template" && objects->size() != 1)
        {
            Error(file, "a template holds exactly one root object, this one holds " +
                            std::to_string(objects->size()));
            return false;
        }
    }
    else if (kind == "DataAsset")
    {
        const auto type = document.find("type");
        if (type == document.end() || !type->is_string() || !IsClassName(type->get<std::string>()))
        {
            Error(file, "a data asset needs a \"type\" naming its class");
            return false;
        }
        // The fields are optional, but when present they must be an object.
        if (const auto fields = document.find("fields"); fields != document.end() && !fields->is_object())
        {
            Error(file, "\"fields\" is not an object");
            return false;
        }
        dataAssetClass = type->get<std::string>();
    }
    return true;
}

// Fills one folder and then its sub-folders by recursion. Entries named in the order file come
// first, in that order, and the rest follow by name: with Apple, Fan and Magnet on disk and only
// Magnet listed, the result is Magnet, Apple, Fan.
void AssetScanner::BuildFolder(const std::string& path, Catalogue::Folder& folder)
{
    folder.path = path;
    folder.name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);

    FolderFiles& files = m_folders[path];
    // Moves the entries out of the map, so a folder can be built only once per scan. The order
    // file's path stays behind and is still used below.
    std::vector<Catalogue::Entry> remaining = std::move(files.entries);
    std::sort(remaining.begin(), remaining.end(),
              [](const Catalogue::Entry& a, const Catalogue::Entry& b) { return a.name < b.name; });

    if (!files.orderFile.empty())
    {
        std::vector<std::string> names;
        if (ReadLines(files.orderFile, names))
        {
            std::set<std::string> seen;
            for (const std::string& name : names)
            {
                // A repeated name is reported, but its first position stands.
                if (!seen.insert(name).second)
                {
                    Error(files.orderFile, "\"" + name + "\" is listed twice");
                    continue;
                }
                // A listed name without its file is skipped: content may arrive later.
                const auto found = std::find_if(remaining.begin(), remaining.end(),
                                                [&](const Catalogue::Entry& e) { return e.name == name; });
                if (found != remaining.end())
                {
                    folder.entries.push_back(std::move(*found));
                    // The entry has already been moved into the folder; erasing its emptied slot
                    // keeps it from being added again with the leftovers, whose name order is
                    // unchanged.
                    remaining.erase(found);
                }
            }
        }
    }
    for (Catalogue::Entry& entry : remaining)
    {
        folder.entries.push_back(std::move(entry));
    }

    std::vector<std::string> children;
    for (const auto& [childPath, unused] : m_folders)
    {
        // The root's key is its own parent according to ParentPath, so without the empty test the
        // root would become its own child and the recursion would never end.
        if (!childPath.empty() && ParentPath(childPath) == path)
        {
            children.push_back(childPath);
        }
    }
    // m_folders is keyed by whole paths; sort siblings by their own names.
    std::sort(children.begin(), children.end(),
              [](const std::string& a, const std::string& b)
              { return a.substr(a.rfind('/') + 1) < b.substr(b.rfind('/') + 1); });
    for (const std::string& childPath : children)
    {
        Catalogue::Folder child;
        // The child paths were copied out first and are already keys of the map, so the recursion
        // adds no folders. Building the child before testing it means a chain of empty folders
        // disappears from the bottom up.
        BuildFolder(childPath, child);
        // A folder with nothing in it (or only an order file, ahead of its content) gets no class.
        if (!child.entries.empty() || !child.folders.empty())
        {
            folder.folders.push_back(std::move(child));
        }
    }
}

// Appends to the given list rather than replacing its contents; the callers here pass an empty
// one.
bool AssetScanner::ReadLines(const fs::path& file, std::vector<std::string>& lines)
{
    std::ifstream in(file);
    if (!in)
    {
        Error(file, "cannot be read");
        return false;
    }
    for (std::string line; std::getline(in, line);)
    {
        if (std::string trimmed = Trim(line); !trimmed.empty())
        {
            lines.push_back(std::move(trimmed));
        }
    }
    return true;
}

void AssetScanner::ReadSceneOrder()
{
    const fs::path file = m_root / BUILD_ORDER_FILE;
    if (!fs::exists(file))
    {
        Error(file, "missing: the build's scene list is required");
        return;
    }
    std::vector<std::string> names;
    if (!ReadLines(file, names))
    {
        return;
    }
    if (names.empty())
    {
        Error(file, "lists no scene; line 1 must name the boot scene");
        return;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Positions count only non-blank lines, because ReadLines dropped the others. These
        // positions become the build indices in the generated scene list.
        const std::string& name = names[i];
        if (!seen.insert(name).second)
        {
            // Checking goes on after an error, so all bad names in the list are reported together.
            Error(file, "\"" + name + "\" is listed twice");
        }
        else if (!m_sceneFiles.contains(name))
        {
            Error(file, "build index " + std::to_string(i) + " names \"" + name + "\" but there is no " +
                            name + std::string(SCENE_EXTENSION));
        }
    }
    m_catalogue.scenes = std::move(names);
}

void AssetScanner::ReadLayers()
{
    const fs::path file = m_root / LAYERS_FILE;
    std::ifstream in(file);
    if (!in)
    {
        Error(file, "missing: the layer list is required");
        return;
    }
    try
    {
        // Invalid JSON, a missing key or a value of the wrong type throws, and the handler at the
        // end turns it into a single error. Layers accepted before that point stay in the
        // catalogue, while Scan still fails.
        const json document = json::parse(in);
        const json& layers = document.at("layers");
        if (!layers.is_array())
        {
            Error(file, "\"layers\" is not an array");
            return;
        }
        std::set<std::string> names;
        std::set<int> numbers;
        for (const json& layer : layers)
        {
            Catalogue::Layer entry{layer.at("name").get<std::string>(), layer.at("number").get<int>()};
            if (entry.name.empty())
            {
                Error(file, "a layer has an empty name");
            }
            else if (entry.number < 0 || entry.number > MAX_LAYER)
            {
                Error(file, "layer \"" + entry.name + "\" has number " + std::to_string(entry.number) +
                                ", outside 0 to 31");
            }
            else if (!names.insert(entry.name).second)
            {
                Error(file, "layer \"" + entry.name + "\" is listed twice");
            }
            else if (!numbers.insert(entry.number).second)
            {
                Error(file, "layer number " + std::to_string(entry.number) + " is used twice");
            }
            else
            {
                m_catalogue.layers.push_back(std::move(entry));
            }
        }
    }
    catch (const json::exception& e)
    {
        Error(file, JsonMessage(e));
    }
}

void AssetScanner::ReadTags()
{
    const fs::path file = m_root / TAGS_FILE;
    std::ifstream in(file);
    if (!in)
    {
        Error(file, "missing: the tag list is required");
        return;
    }
    try
    {
        const json document = json::parse(in);
        std::set<std::string> seen;
        // Tags keep their list order. An empty or repeated tag is reported and left out, and the
        // loop continues; a tag that is not a string throws and ends the reading.
        for (const json& tag : document.at("tags"))
        {
            std::string name = tag.get<std::string>();
            if (name.empty())
            {
                Error(file, "a tag is empty");
            }
            else if (!seen.insert(name).second)
            {
                Error(file, "tag \"" + name + "\" is listed twice");
            }
            else
            {
                m_catalogue.tags.push_back(std::move(name));
            }
        }
    }
    catch (const json::exception& e)
    {
        Error(file, JsonMessage(e));
    }
}

void AssetScanner::ReadInput()
{
    const fs::path file = m_root / INPUT_FILE;
    std::ifstream in(file);
    if (!in)
    {
        Error(file, "missing: the input axis list is required");
        return;
    }
    try
    {
        const json document = json::parse(in);
        const int joysticks = document.at("joysticks").get<int>();
        const int axes = document.at("analogAxesPerJoystick").get<int>();
        const std::string format = document.at("axisName").get<std::string>();
        const auto joystickAt = format.find("{joystick}");
        const auto axisAt = format.find("{axis}");
        if (joysticks < 0 || axes < 0)
        {
            Error(file, "\"joysticks\" and \"analogAxesPerJoystick\" cannot be negative");
            return;
        }
        // Both placeholders must be present because the loop below replaces them without looking
        // again; a failed find would make replace throw.
        if (joystickAt == std::string::npos || axisAt == std::string::npos)
        {
            Error(file, "\"axisName\" must hold both {joystick} and {axis}");
            return;
        }
        m_catalogue.joysticks = joysticks;
        m_catalogue.analogAxesPerJoystick = axes;
        // Joysticks count from 1 and axes from 0, with the axis changing fastest. The generated
        // AnalogAxis relies on this layout: with 3 axes per joystick, joystick 2 axis 1 sits at (2
        // - 1) * 3 + 1 = 4.
        for (int j = 1; j <= joysticks; ++j)
        {
            for (int a = 0; a < axes; ++a)
            {
                std::string name = format;
                // The 10 and the 6 below are the lengths of the placeholders. With
                // "Joy{joystick}Axis{axis}", joystick 2 and axis 1 give "Joy2Axis1". Only the
                // first occurrence of each placeholder is replaced.
                name.replace(name.find("{joystick}"), 10, std::to_string(j));
                name.replace(name.find("{axis}"), 6, std::to_string(a));
                m_catalogue.inputAxes.push_back(std::move(name));
            }
        }
    }
    catch (const json::exception& e)
    {
        Error(file, JsonMessage(e));
    }
}

} // namespace tw::catalogue
