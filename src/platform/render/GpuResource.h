#pragma once

#include <cstdint>
#include <memory>

namespace tw
{

// What a render backend keeps on the GPU for one mesh or texture. The asset owns it, so GPU memory
// goes when the asset goes; a backend that is shut down first marks its resources orphaned, and
// their destructors then touch nothing.
class GpuResource
{
public:
    virtual ~GpuResource() = default;
};

// The slot an asset holds for its backend data, with the asset version the data was made from.
// Mutable through const assets: uploading is a cache, not a change of the asset.
class GpuSlot
{
public:
    GpuSlot() = default;
    // A copied asset uploads its own data.
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&)
    {
        Reset();
        return *this;
    }
    GpuSlot(GpuSlot&&) noexcept = default;
    GpuSlot& operator=(GpuSlot&&) noexcept = default;

    GpuResource* Get() const { return m_resource.get(); }
    std::uint32_t Version() const { return m_version; }
    void Set(std::unique_ptr<GpuResource> resource, std::uint32_t version) const
    {
        m_resource = std::move(resource);
        m_version = version;
    }
    void Reset() const { m_resource.reset(); }

private:
    mutable std::unique_ptr<GpuResource> m_resource;
    mutable std::uint32_t m_version = 0;
};

} // namespace tw
