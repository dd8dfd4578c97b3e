#pragma once

#include "platform/scene/ResourceEntry.h"

#include <span>
#include <string_view>
#include <vector>

namespace tw
{

// The filters behind the catalogue folders' GetContents and GetContentsRecursive. Both keep the
// order of the given entries (catalogue order), never sort.
class ResourceQuery
{
public:
    // Entries of that kind; AssetKind::DataAsset keeps data assets of every class.
    static std::vector<ResourceEntry> OfKind(std::span<const ResourceEntry> entries, AssetKind kind);
    // Data assets of exactly that class.
    static std::vector<ResourceEntry> OfDataAssetClass(std::span<const ResourceEntry> entries,
                                                       std::string_view dataAssetClass);
};

} // namespace tw
