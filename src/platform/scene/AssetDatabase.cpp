/*
 * Finds asset files under two root folders and keeps what it loads in a cache keyed by type and
 * path. The constructor picks the roots, Locate turns an asset path into a file, ReadJson parses
 * it, and LoadDataAsset builds the object through the type registry; LoadWith serves other types
 * through registered loaders. Both loads share the cache, whose shared pointers keep an asset
 * alive as long as its entry. A load that returns null is not cached, so the next request tries
 * and logs again.
 */
#include "platform/scene/AssetDatabase.h"

#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

#include <cstdlib>
#include <fstream>

#ifndef TUMBLEWORKS_DEFAULT_ASSETS
#define TUMBLEWORKS_DEFAULT_ASSETS "assets"
#endif
#ifndef TUMBLEWORKS_DEFAULT_GENERATED_ASSETS
#define TUMBLEWORKS_DEFAULT_GENERATED_ASSETS "generated-assets"
#endif
// The installed share folder, relative to the installed binary's folder.
#ifndef TUMBLEWORKS_INSTALLED_SHARE_FROM_BIN
#define TUMBLEWORKS_INSTALLED_SHARE_FROM_BIN "../share/tumbleworks"
#endif

namespace tw
{

AssetDatabase& AssetDatabase::Instance()
{
    static AssetDatabase s_instance;
    return s_instance;
}

std::optional<std::vector<std::filesystem::path>>
AssetDatabase::InstalledRoots(const std::filesystem::path& executable)
{
    if (executable.empty())
    {
        return std::nullopt;
    }
    // With the default relative path, a binary at /usr/bin/game leads to
    // /usr/bin/../share/tumbleworks, which is normalised below to /usr/share/tumbleworks/assets
    // and its generated-assets neighbour. Only the assets folder has to exist for the install to
    // count.
    const std::filesystem::path share = executable.parent_path() / TUMBLEWORKS_INSTALLED_SHARE_FROM_BIN;
    std::error_code ec;
    if (!std::filesystem::is_directory(share / "assets", ec))
    {
        return std::nullopt;
    }
    return std::vector<std::filesystem::path>{(share / "assets").lexically_normal(),
                                              (share / "generated-assets").lexically_normal()};
}

AssetDatabase::AssetDatabase()
{
    std::error_code ec;
    // On Linux this link names the running binary. When it cannot be read, the empty path makes
    // InstalledRoots return nothing, and the build's default folders are used.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto installed = InstalledRoots(ec ? std::filesystem::path() : executable);
    m_roots = installed ? *installed
                        : std::vector<std::filesystem::path>{TUMBLEWORKS_DEFAULT_ASSETS,
                                                             TUMBLEWORKS_DEFAULT_GENERATED_ASSETS};
    const char* assets = std::getenv("TUMBLEWORKS_ASSETS");
    const char* generated = std::getenv("TUMBLEWORKS_GENERATED_ASSETS");
    // A variable set to an empty string counts as unset. Each variable replaces only its own root:
    // index 0 is assets, index 1 generated assets.
    if (assets && *assets)
    {
        m_roots[0] = assets;
    }
    if (generated && *generated)
    {
        m_roots[1] = generated;
    }
    if (installed && m_roots[0] == (*installed)[0])
    {
        Log::Info(Concat("assets: installed under ", m_roots[0].parent_path().string()));
    }
}

std::optional<std::filesystem::path> AssetDatabase::Locate(std::string_view path,
                                                           std::string_view extension) const
{
    // Catalogue paths are relative and never climb: refuse anything that could leave the roots.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos ||
        path.find('\\') != std::string_view::npos)
    {
        // The test is on the text alone, so a name such as "a..b" is refused as well.
        return std::nullopt;
    }
    // Roots are tried in order, so a file in the first hides one of the same name in the second.
    for (const auto& root : m_roots)
    {
        std::filesystem::path candidate = root / (std::string(path) + std::string(extension));
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
        {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> AssetDatabase::ReadJson(std::string_view path, std::string_view extension) const
{
    const auto file = Locate(path, extension);
    if (!file)
    {
        Log::Error(Concat(path, extension, ": no such asset"));
        return std::nullopt;
    }
    std::ifstream in(*file);
    // With exceptions turned off, bad JSON comes back as a discarded value; a file that cannot be
    // opened reads as empty and ends the same way.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded())
    {
        Log::Error(Concat(file->string(), ": not valid JSON"));
        return std::nullopt;
    }
    return j;
}

std::shared_ptr<DataAsset> AssetDatabase::LoadDataAsset(std::string_view path)
{
    const auto key = std::make_pair(std::type_index(typeid(DataAsset)), std::string(path));
    if (auto it = m_cache.find(key); it != m_cache.end())
    {
        return std::static_pointer_cast<DataAsset>(it->second);
    }
    auto j = ReadJson(path, ".asset.json");
    if (!j)
    {
        return nullptr;
    }
    const std::string file = std::string(path) + ".asset.json";
    // The object test must come first, because indexing an array or a number by key throws. On an
    // object, a missing "type" is added as null and so fails the string test.
    if (!j->is_object() || !(*j)["type"].is_string())
    {
        Log::Error(Concat(file, ": a data asset needs a \"type\""));
        return nullptr;
    }
    const std::string typeName = (*j)["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info || !info->createAsset)
    {
        Log::Error(Concat(file, ": unknown data asset type '", typeName, "'"));
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = info->createAsset();
    asset->m_assetPath = std::string(path);
    // Cached before its fields are read, so assets that refer to each other load once.
    m_cache[key] = asset;
    LoadContext ctx(file);
    if (j->contains("fields"))
    {
        info->ReadFields(asset.get(), (*j)["fields"], ctx);
    }
    // Fixups run after the fields are read, and OnLoaded last. When A loads B and B loads A, B is
    // handed A from the cache before A has finished these steps.
    ctx.RunFixups();
    asset->OnLoaded();
    return asset;
}

std::shared_ptr<void> AssetDatabase::LoadWith(std::type_index type, std::string_view path)
{
    const auto key = std::make_pair(type, std::string(path));
    if (auto it = m_cache.find(key); it != m_cache.end())
    {
        return it->second;
    }
    auto loader = m_loaders.find(type);
    if (loader == m_loaders.end())
    {
        Log::Error(Concat(path, ": no loader for assets of type ", type.name()));
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(std::string(path));
    // Cached only after the loader returns, so unlike in LoadDataAsset, a loader that asks for its
    // own type and path again finds no entry and starts over.
    if (asset)
    {
        m_cache[key] = asset;
    }
    return asset;
}

void AssetDatabase::ReportWrongType(std::string_view path, std::string_view expected) const
{
    Log::Error(Concat(path, ".asset.json: is not a ", expected));
}

} // namespace tw
