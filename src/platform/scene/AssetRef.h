#pragma once

#include <memory>
#include <string>

namespace tw
{

// A field that names an asset by catalogue path. The loader resolves it when the owning file is
// read; Get() is null when the path was empty or the asset failed to load (already logged).
template <typename T> class AssetRef
{
public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<T> asset) : m_path(std::move(path)), m_asset(std::move(asset))
    {
    }

    T* Get() const { return m_asset.get(); }
    T* operator->() const { return m_asset.get(); }
    explicit operator bool() const { return m_asset != nullptr; }
    const std::string& Path() const { return m_path; }
    const std::shared_ptr<T>& Shared() const { return m_asset; }

private:
    std::string m_path;
    std::shared_ptr<T> m_asset;
};

} // namespace tw
