/*
 * Filters catalogue entries by a linear scan, copying each match into a new vector; no match gives
 * an empty one.
 */
#include "game/catalogue/ResourceQuery.h"

namespace tw
{

std::vector<ResourceEntry> ResourceQuery::OfKind(std::span<const ResourceEntry> entries, AssetKind kind)
{
    std::vector<ResourceEntry> result;
    for (const ResourceEntry& entry : entries)
    {
        if (entry.IsKind(kind))
        {
            result.push_back(entry);
        }
    }
    return result;
}

std::vector<ResourceEntry> ResourceQuery::OfDataAssetClass(std::span<const ResourceEntry> entries,
                                                           std::string_view dataAssetClass)
{
    // Same scan as OfKind, but the test is on the data asset class, so entries of other classes
    // are dropped.
    std::vector<ResourceEntry> result;
    for (const ResourceEntry& entry : entries)
    {
        if (entry.IsDataAsset(dataAssetClass))
        {
            result.push_back(entry);
        }
    }
    return result;
}

} // namespace tw
