#pragma once

#include <string>

namespace tw
{

// Base of authored data assets (area, level and scene data, setup records). Loaded once per
// catalogue path by the AssetDatabase and shared; the game treats them as read-only content.
class DataAsset
{
public:
    virtual ~DataAsset() = default;
    const std::string& AssetPath() const { return m_assetPath; }
    // The asset's name: the last part of its path.
    std::string Name() const
    {
        const size_t slash = m_assetPath.rfind('/');
        return slash == std::string::npos ? m_assetPath : m_assetPath.substr(slash + 1);
    }
    // Called once after every field has been read.
    virtual void OnLoaded() {}

private:
    friend class AssetDatabase;
    std::string m_assetPath;
};

} // namespace tw
