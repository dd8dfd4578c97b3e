#pragma once

#include "platform/scene/DataAsset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace tw
{

// Loads assets by catalogue path ("Gameplay/Area01") and keeps each loaded asset once. Files are
// looked up in the asset roots in order: the content folder first, then the folder of generated
// content (synthesised sounds). Data assets are built through the type registry; other asset
// types (materials, meshes, sounds, templates) through loaders their layers register. A missing or
// broken asset logs one error naming the file and loads as null.
class AssetDatabase
{
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;

    static AssetDatabase& Instance();

    // Roots default to $TUMBLEWORKS_ASSETS and $TUMBLEWORKS_GENERATED_ASSETS when set; else, for an
    // installed game, to the "assets" and "generated-assets" folders of its share folder, found
    // from the running binary's own place (so an installed tree can move); else, for a binary in
    // the build tree, to the source tree's assets and the build's generated ones.
    //
    // The installed layout: <prefix>/bin/tumbleworks and <prefix>/share/tumbleworks/{assets,
    // generated-assets}. InstalledRoots gives those folders for `executable`, or none when the
    // binary does not sit in that layout.
    void SetRoots(std::vector<std::filesystem::path> roots) { m_roots = std::move(roots); }
    const std::vector<std::filesystem::path>& Roots() const { return m_roots; }
    static std::optional<std::vector<std::filesystem::path>>
    InstalledRoots(const std::filesystem::path& executable);
    // The file of `path` + `extension` in the first root that has it.
    std::optional<std::filesystem::path> Locate(std::string_view path, std::string_view extension) const;
    // Parses the JSON file of an asset; logs and returns nullopt when missing or broken.
    std::optional<nlohmann::json> ReadJson(std::string_view path, std::string_view extension) const;
    bool Exists(std::string_view path, std::string_view extension) const
    {
        return Locate(path, extension).has_value();
    }

    template <typename T> std::shared_ptr<T> Load(std::string_view path)
    {
        if constexpr (std::is_base_of_v<DataAsset, T>)
        {
            auto asset = LoadDataAsset(path);
            auto typed = std::dynamic_pointer_cast<T>(asset);
            if (asset && !typed)
            {
                ReportWrongType(path, typeid(T).name());
            }
            return typed;
        }
        else
        {
            return std::static_pointer_cast<T>(LoadWith(std::type_index(typeid(T)), path));
        }
    }
    template <typename T>
    void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader)
    {
        m_loaders[std::type_index(typeid(T))] = [loader](const std::string& p) -> std::shared_ptr<void>
        {
            return loader(p);
        };
    }
    // Forgets every loaded asset (the next Load reads the file again).
    void Clear() { m_cache.clear(); }

private:
    AssetDatabase();
    std::shared_ptr<DataAsset> LoadDataAsset(std::string_view path);
    std::shared_ptr<void> LoadWith(std::type_index type, std::string_view path);
    void ReportWrongType(std::string_view path, std::string_view expected) const;

    std::vector<std::filesystem::path> m_roots;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> m_cache;
    std::map<std::type_index, Loader> m_loaders;
};

} // namespace tw
