#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tw
{

// A block of bytes that reads as zeros and takes memory only where it has been written: fresh
// anonymous pages, which the system backs with memory on their first write. A large texture that
// fills from one end (the glyph atlas) then costs what it holds, not its size. Clear hands every
// page back. Move-only.
class ZeroedBuffer
{
public:
    ZeroedBuffer() = default;
    explicit ZeroedBuffer(std::size_t size);
    ~ZeroedBuffer();
    ZeroedBuffer(ZeroedBuffer&& other) noexcept;
    ZeroedBuffer& operator=(ZeroedBuffer&& other) noexcept;
    ZeroedBuffer(const ZeroedBuffer&) = delete;
    ZeroedBuffer& operator=(const ZeroedBuffer&) = delete;

    std::uint8_t* Data() { return m_data; }
    const std::uint8_t* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    std::span<const std::uint8_t> Bytes() const { return {m_data, m_size}; }

    // Every byte reads as zero again, and the pages written so far are given back.
    void Clear();

private:
    void Release();

    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false; // pages of its own (else a zeroed heap block, where pages cannot be had)
};

} // namespace tw
