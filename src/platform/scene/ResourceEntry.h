#pragma once

#include <string_view>

namespace tw
{

// What a content file is, decided by its extension (see assets/README.md).
enum class AssetKind
{
    Template,   // .template.json: one root object with children
    Material,   // .material.json
    AudioClip,  // .clip.json: a synthesiser recipe
    SoundGroup, // .group.json
    DataAsset,  // .asset.json: its class is carried by the entry (DataAssetClass)
    Texture,    // .png
    Sprite,     // .sprite.json
    Font,       // .font.json
    Mesh,       // .mesh.json
    Terms,      // .terms.json: one language's term table
    NumKinds
};

// One asset of the catalogue: its file name without extension, its catalogue path (relative to the
// asset root, folders joined by "/", no extension) and its kind. Entries are immutable values that
// point at string literals of the generated catalogue, so they stay valid for the whole run and
// can be copied freely. The catalogue holds no loaded asset; the asset loader resolves the path.
class ResourceEntry
{
public:
    constexpr ResourceEntry(std::string_view name, std::string_view path, AssetKind kind,
                            std::string_view dataAssetClass = {})
        : m_name(name), m_path(path), m_dataAssetClass(kind == AssetKind::DataAsset ? dataAssetClass : ""),
          m_kind(kind)
    {
    }

    constexpr std::string_view Name() const { return m_name; }
    constexpr std::string_view Path() const { return m_path; }
    constexpr AssetKind Kind() const { return m_kind; }
    // The data asset's class ("LevelAreaData", "SceneData", ...); empty for every other kind.
    constexpr std::string_view DataAssetClass() const { return m_dataAssetClass; }

    // Whether this entry is of the kind, or derives from it: every data asset is a DataAsset
    // whatever its class.
    constexpr bool IsKind(AssetKind kind) const { return m_kind == kind; }
    // Whether this entry is a data asset of exactly that class.
    constexpr bool IsDataAsset(std::string_view dataAssetClass) const
    {
        return m_kind == AssetKind::DataAsset && m_dataAssetClass == dataAssetClass;
    }

    // The file that holds the asset, relative to the asset root: the path plus the kind's extension.
    constexpr std::string_view Extension() const { return ExtensionOf(m_kind); }
    static constexpr std::string_view ExtensionOf(AssetKind kind)
    {
        switch (kind)
        {
        case AssetKind::Template:
            return ".template.json";
        case AssetKind::Material:
            return ".material.json";
        case AssetKind::AudioClip:
            return ".clip.json";
        case AssetKind::SoundGroup:
            return ".group.json";
        case AssetKind::DataAsset:
            return ".asset.json";
        case AssetKind::Texture:
            return ".png";
        case AssetKind::Sprite:
            return ".sprite.json";
        case AssetKind::Font:
            return ".font.json";
        case AssetKind::Mesh:
            return ".mesh.json";
        case AssetKind::Terms:
            return ".terms.json";
        case AssetKind::NumKinds:
            break;
        }
        return "";
    }

    constexpr bool operator==(const ResourceEntry& other) const = default;

private:
    std::string_view m_name;
    std::string_view m_path;
    std::string_view m_dataAssetClass;
    AssetKind m_kind;
};

} // namespace tw
