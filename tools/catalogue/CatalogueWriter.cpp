#include "CatalogueWriter.h"

#include "Identifier.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace tw::catalogue
{

namespace fs = std::filesystem;

namespace
{

constexpr std::string_view BANNER =
    "// Generated from assets/ by tools/catalogue at build time; do not edit.\n"
    "// Rebuilt whenever a file under assets/ changes.\n";

// Hands out identifiers that are unique within one class scope.
class ScopeNames
{
public:
    explicit ScopeNames(std::initializer_list<std::string> reserved) : m_taken(reserved) {}

    std::string Claim(std::string_view name)
    {
        std::string identifier = Identifier::Sanitize(name);
        while (!m_taken.insert(identifier).second)
        {
            identifier.push_back('_');
        }
        return identifier;
    }

private:
    std::set<std::string> m_taken;
};

// A folder class as it is written: its identifier, its members and where its entries sit in the
// one flat entry table (own entries first, then every sub-folder's, depth first).
struct FolderLayout
{
    const Catalogue::Folder* folder = nullptr;
    std::string className;
    std::string qualifiedName;
    std::size_t begin = 0;
    std::size_t ownCount = 0;
    std::size_t totalCount = 0;
    std::vector<std::string> accessors; // one per own entry
    std::vector<FolderLayout> children;
};

FolderLayout Lay(const Catalogue::Folder& folder, const std::string& className,
                 const std::string& qualifiedName, std::vector<const Catalogue::Entry*>& table)
{
    FolderLayout layout;
    layout.folder = &folder;
    layout.className = className;
    layout.qualifiedName = qualifiedName;
    layout.begin = table.size();
    layout.ownCount = folder.entries.size();

    ScopeNames names{className,          "PATH",        "Entries",
                     "EntriesRecursive", "GetContents", "GetContentsRecursive",
                     "ResourceEntry",    "AssetKind"};
    std::vector<std::string> childNames;
    for (const Catalogue::Folder& child : folder.folders)
    {
        childNames.push_back(names.Claim(child.name));
    }
    for (const Catalogue::Entry& entry : folder.entries)
    {
        layout.accessors.push_back(names.Claim(entry.name));
        table.push_back(&entry);
    }
    for (std::size_t i = 0; i < folder.folders.size(); ++i)
    {
        layout.children.push_back(
            Lay(folder.folders[i], childNames[i], qualifiedName + "::" + childNames[i], table));
    }
    layout.totalCount = table.size() - layout.begin;
    return layout;
}

void DeclareFolder(std::ostringstream& out, const FolderLayout& layout, const std::string& indent)
{
    const std::string in = indent + "    ";
    out << indent << "class " << layout.className << "\n" << indent << "{\n" << indent << "public:\n";
    out << in << "static constexpr std::string_view PATH = " << Identifier::Quote(layout.folder->path)
        << ";\n\n";
    out << in << "static std::span<const ResourceEntry> Entries();\n";
    out << in << "static std::span<const ResourceEntry> EntriesRecursive();\n";
    out << in << "static std::vector<ResourceEntry> GetContents(AssetKind kind);\n";
    out << in << "static std::vector<ResourceEntry> GetContents(std::string_view dataAssetClass);\n";
    out << in << "static std::vector<ResourceEntry> GetContentsRecursive(AssetKind kind);\n";
    out << in << "static std::vector<ResourceEntry> GetContentsRecursive(std::string_view dataAssetClass);\n";
    if (!layout.accessors.empty())
    {
        out << "\n";
    }
    for (std::size_t i = 0; i < layout.accessors.size(); ++i)
    {
        const Catalogue::Entry& entry = layout.folder->entries[i];
        out << in << "static const ResourceEntry& " << layout.accessors[i] << "(); // " << entry.kind;
        if (!entry.dataAssetClass.empty())
        {
            out << " " << entry.dataAssetClass;
        }
        out << "\n";
    }
    for (const FolderLayout& child : layout.children)
    {
        out << "\n";
        DeclareFolder(out, child, in);
    }
    out << indent << "};\n";
}

void DefineFolder(std::ostringstream& out, const FolderLayout& layout)
{
    const std::string& q = layout.qualifiedName;
    out << "\n";
    out << "std::span<const ResourceEntry> " << q << "::Entries()\n{\n    return Range(" << layout.begin
        << ", " << layout.ownCount << ");\n}\n\n";
    out << "std::span<const ResourceEntry> " << q << "::EntriesRecursive()\n{\n    return Range("
        << layout.begin << ", " << layout.totalCount << ");\n}\n\n";
    out << "std::vector<ResourceEntry> " << q
        << "::GetContents(AssetKind kind)\n{\n    return ResourceQuery::OfKind(Entries(), kind);\n}\n\n";
    out << "std::vector<ResourceEntry> " << q << "::GetContents(std::string_view dataAssetClass)\n{\n"
        << "    return ResourceQuery::OfDataAssetClass(Entries(), dataAssetClass);\n}\n\n";
    out << "std::vector<ResourceEntry> " << q
        << "::GetContentsRecursive(AssetKind kind)\n{\n    return ResourceQuery::OfKind(EntriesRecursive(), "
           "kind);\n}\n\n";
    out << "std::vector<ResourceEntry> " << q
        << "::GetContentsRecursive(std::string_view dataAssetClass)\n{\n"
        << "    return ResourceQuery::OfDataAssetClass(EntriesRecursive(), dataAssetClass);\n}\n";
    for (std::size_t i = 0; i < layout.accessors.size(); ++i)
    {
        out << "\nconst ResourceEntry& " << q << "::" << layout.accessors[i] << "()\n{\n    return ENTRIES["
            << layout.begin + i << "];\n}\n";
    }
    for (const FolderLayout& child : layout.children)
    {
        DefineFolder(out, child);
    }
}

FolderLayout LayRoot(const Catalogue& catalogue, std::vector<const Catalogue::Entry*>& table)
{
    return Lay(catalogue.root, "SRResources", "SRResources", table);
}

} // namespace

std::map<std::string, std::string> CatalogueWriter::Generate() const
{
    return {
        {"SRResources.h", ResourcesHeader()}, {"SRResources.cpp", ResourcesSource()},
        {"SRScenes.h", ScenesHeader()},       {"SRLayers.h", LayersHeader()},
        {"SRLayerMask.h", LayerMaskHeader()}, {"SRTags.h", TagsHeader()},
        {"SRInput.h", InputHeader()},
    };
}

std::string CatalogueWriter::ResourcesHeader() const
{
    std::vector<const Catalogue::Entry*> table;
    const FolderLayout root = LayRoot(m_catalogue, table);

    std::ostringstream out;
    out << BANNER;
    out << "#pragma once\n\n#include \"platform/scene/ResourceEntry.h\"\n\n#include <span>\n#include "
           "<string_view>\n#include <vector>\n\nnamespace tw\n{\n\n";
    out << "// Every asset under assets/ except the scenes (those are SRScenes), one nested class per "
           "folder.\n"
           "// Each folder class has:\n"
           "// - PATH, the folder's catalogue path;\n"
           "// - Entries(), its own entries in catalogue order (catalogue-order.txt, then name order);\n"
           "// - EntriesRecursive(), its entries, then those of every sub-folder (in name order), depth "
           "first;\n"
           "// - GetContents(kind) and GetContentsRecursive(kind), the entries of those lists that are of "
           "the\n"
           "//   kind (AssetKind::DataAsset keeps data assets of every class), or, given a class name, the\n"
           "//   data assets of that class; both keep catalogue order;\n"
           "// - one accessor per entry, returning the entry at its fixed position.\n"
           "// Entries point at static storage and stay valid for the whole run.\n";
    DeclareFolder(out, root, "");
    out << "\n} // namespace tw\n";
    return out.str();
}

std::string CatalogueWriter::ResourcesSource() const
{
    std::vector<const Catalogue::Entry*> table;
    const FolderLayout root = LayRoot(m_catalogue, table);

    std::ostringstream out;
    out << BANNER;
    out << "#include \"game/SRResources.h\"\n\n#include \"game/catalogue/ResourceQuery.h\"\n\n#include "
           "<array>\n#include <cstddef>\n\nnamespace tw\n{\n\nnamespace\n{\n\n";
    out << "constexpr std::array<ResourceEntry, " << table.size() << "> ENTRIES = {{\n";
    for (const Catalogue::Entry* entry : table)
    {
        out << "    {" << Identifier::Quote(entry->name) << ", " << Identifier::Quote(entry->path)
            << ", AssetKind::" << entry->kind;
        if (!entry->dataAssetClass.empty())
        {
            out << ", " << Identifier::Quote(entry->dataAssetClass);
        }
        out << "},\n";
    }
    out << "}};\n\n";
    out << "std::span<const ResourceEntry> Range(std::size_t begin, std::size_t count)\n{\n"
           "    return std::span<const ResourceEntry>(ENTRIES).subspan(begin, count);\n}\n\n} // namespace\n";
    DefineFolder(out, root);
    out << "\n} // namespace tw\n";
    return out.str();
}

std::string CatalogueWriter::ScenesHeader() const
{
    const auto& scenes = m_catalogue.scenes;
    ScopeNames names{"SRScenes", "NUM_SCENES", "ENTRIES", "Entries", "SceneIndexFromName", "SceneEntry"};

    std::ostringstream out;
    out << BANNER;
    out << "#pragma once\n\n#include \"game/catalogue/SceneEntry.h\"\n#include "
           "\"game/catalogue/SceneList.h\"\n\n"
           "#include <array>\n#include <span>\n#include <string_view>\n\nnamespace tw\n{\n\n";
    out << "// The build's scenes in build-index order (assets/Scenes/build-order.txt).\n";
    out << "class SRScenes\n{\npublic:\n";
    out << "    static constexpr int NUM_SCENES = " << scenes.size() << ";\n";
    out << "    static constexpr std::array<SceneEntry, NUM_SCENES> ENTRIES = {{\n";
    for (std::size_t i = 0; i < scenes.size(); ++i)
    {
        out << "        {" << Identifier::Quote(scenes[i]) << ", " << i << "},\n";
    }
    out << "    }};\n\n";
    out << "    static constexpr std::span<const SceneEntry> Entries() { return ENTRIES; }\n\n";
    out << "    // The build index of the scene of that exact name; 0, the boot scene, when there is none.\n";
    out << "    static constexpr int SceneIndexFromName(std::string_view sceneName)\n    {\n"
           "        return SceneList::BuildIndexFromName(ENTRIES, sceneName);\n    }\n\n";
    for (std::size_t i = 0; i < scenes.size(); ++i)
    {
        out << "    static constexpr const SceneEntry& " << names.Claim(scenes[i]) << "() { return ENTRIES["
            << i << "]; }\n";
    }
    out << "};\n\n} // namespace tw\n";
    return out.str();
}

std::string CatalogueWriter::LayersHeader() const
{
    const auto& layers = m_catalogue.layers;
    ScopeNames names{"SRLayers", "NUM_LAYERS", "ENTRIES", "Entries", "LayerEntry"};

    std::ostringstream out;
    out << BANNER;
    out << "#pragma once\n\n#include \"game/catalogue/LayerEntry.h\"\n\n#include <array>\n#include <span>\n\n"
           "namespace tw\n{\n\n";
    out << "// The named layers in list order (assets/ProjectSettings/layers.json). Accessors return by "
           "list\n";
    out << "// position, which is not the layer number: read Number() or Mask() from the entry.\n";
    out << "class SRLayers\n{\npublic:\n";
    out << "    static constexpr int NUM_LAYERS = " << layers.size() << ";\n";
    out << "    static constexpr std::array<LayerEntry, NUM_LAYERS> ENTRIES = {{\n";
    for (const Catalogue::Layer& layer : layers)
    {
        out << "        {" << Identifier::Quote(layer.name) << ", " << layer.number << "},\n";
    }
    out << "    }};\n\n";
    out << "    static constexpr std::span<const LayerEntry> Entries() { return ENTRIES; }\n\n";
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        out << "    static constexpr const LayerEntry& " << names.Claim(layers[i].name)
            << "() { return ENTRIES[" << i << "]; }\n";
    }
    out << "};\n\n} // namespace tw\n";
    return out.str();
}

std::string CatalogueWriter::LayerMaskHeader() const
{
    ScopeNames names{"SRLayerMask", "All", "None"};

    std::ostringstream out;
    out << BANNER;
    out << "#pragma once\n\n#include <cstdint>\n\nnamespace tw\n{\n\n";
    out << "// The one-bit mask of every named layer (see SRLayers), plus every layer and none.\n";
    out << "class SRLayerMask\n{\npublic:\n";
    for (const Catalogue::Layer& layer : m_catalogue.layers)
    {
        out << "    static constexpr std::uint32_t " << names.Claim(layer.name) << " = std::uint32_t{1} << "
            << layer.number << ";\n";
    }
    out << "    static constexpr std::uint32_t All = 0xffffffffu;\n";
    out << "    static constexpr std::uint32_t None = 0u;\n";
    out << "};\n\n} // namespace tw\n";
    return out.str();
}

std::string CatalogueWriter::TagsHeader() const
{
    const auto& tags = m_catalogue.tags;
    ScopeNames names{"SRTags", "NUM_TAGS", "ENTRIES", "Entries"};

    std::ostringstream out;
    out << BANNER;
    out << "#pragma once\n\n#include <array>\n#include <span>\n#include <string_view>\n\nnamespace tw\n{\n\n";
    out << "// The tag names in list order (assets/ProjectSettings/tags.json).\n";
    out << "class SRTags\n{\npublic:\n";
    out << "    static constexpr int NUM_TAGS = " << tags.size() << ";\n";
    out << "    static constexpr std::array<std::string_view, NUM_TAGS> ENTRIES = {{\n";
    for (const std::string& tag : tags)
    {
        out << "        " << Identifier::Quote(tag) << ",\n";
    }
    out << "    }};\n\n";
    out << "    static constexpr std::span<const std::string_view> Entries() { return ENTRIES; }\n\n";
    for (std::size_t i = 0; i < tags.size(); ++i)
    {
        out << "    static constexpr std::string_view " << names.Claim(tags[i]) << "() { return ENTRIES[" << i
            << "]; }\n";
    }
    out << "};\n\n} // namespace tw\n";
    return out.str();
}

std::string CatalogueWriter::InputHeader() const
{
    std::ostringstream out;
    out << BANNER;
    out << "#pragma once\n\n#include <array>\n#include <cstddef>\n#include <span>\n#include "
           "<string_view>\n\nnamespace tw\n{\n\n";
    out << "// The analogue axes the game-controller input registers, per joystick\n";
    out << "// (assets/ProjectSettings/input.json).\n";
    out << "class SRInput\n{\npublic:\n";
    out << "    static constexpr int NUM_JOYSTICKS = " << m_catalogue.joysticks << ";\n";
    out << "    static constexpr int NUM_ANALOG_AXES_PER_JOYSTICK = " << m_catalogue.analogAxesPerJoystick
        << ";\n";
    out << "    // Joystick 1 axis 0, joystick 1 axis 1, ..., then joystick 2 and so on.\n";
    out << "    static constexpr std::array<std::string_view, NUM_JOYSTICKS * NUM_ANALOG_AXES_PER_JOYSTICK> "
           "ANALOG_AXES = {{\n";
    for (const std::string& axis : m_catalogue.inputAxes)
    {
        out << "        " << Identifier::Quote(axis) << ",\n";
    }
    out << "    }};\n\n";
    out << "    static constexpr std::span<const std::string_view> AnalogAxes() { return ANALOG_AXES; }\n\n";
    out << "    // The name of an axis: joysticks count from 1, axes from 0; empty when out of range.\n";
    out << "    static constexpr std::string_view AnalogAxis(int joystick, int axis)\n    {\n"
           "        if (joystick < 1 || joystick > NUM_JOYSTICKS || axis < 0 || axis >= "
           "NUM_ANALOG_AXES_PER_JOYSTICK)\n        {\n            return {};\n        }\n"
           "        return ANALOG_AXES[static_cast<std::size_t>((joystick - 1) * "
           "NUM_ANALOG_AXES_PER_JOYSTICK + "
           "axis)];\n    }\n";
    out << "};\n\n} // namespace tw\n";
    return out.str();
}

bool CatalogueWriter::WriteFiles(const std::map<std::string, std::string>& files, const fs::path& directory,
                                 std::string& error)
{
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec)
    {
        error = directory.generic_string() + ": cannot be created: " + ec.message();
        return false;
    }
    for (const auto& [name, text] : files)
    {
        const fs::path file = directory / name;
        {
            std::ifstream in(file, std::ios::binary);
            if (in)
            {
                std::ostringstream existing;
                existing << in.rdbuf();
                if (existing.str() == text)
                {
                    continue;
                }
            }
        }
        // Write beside and rename, so a build interrupted half-way never leaves a torn header.
        const fs::path temporary = directory / (name + ".tmp");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush())
            {
                error = temporary.generic_string() + ": cannot be written";
                return false;
            }
        }
        fs::rename(temporary, file, ec);
        if (ec)
        {
            error = file.generic_string() + ": cannot be written: " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace tw::catalogue
