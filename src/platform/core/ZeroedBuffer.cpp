#include "platform/core/ZeroedBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define TW_ZEROED_BUFFER_PAGES 1
#endif

namespace tw
{

ZeroedBuffer::ZeroedBuffer(std::size_t size) : m_size(size)
{
    if (size == 0)
    {
        return;
    }
#ifdef TW_ZEROED_BUFFER_PAGES
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages != MAP_FAILED)
    {
        m_data = static_cast<std::uint8_t*>(pages);
        m_mapped = true;
        return;
    }
#endif
    m_data = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (m_data == nullptr)
    {
        throw std::bad_alloc();
    }
}

ZeroedBuffer::~ZeroedBuffer()
{
    Release();
}

ZeroedBuffer::ZeroedBuffer(ZeroedBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, false))
{
}

ZeroedBuffer& ZeroedBuffer::operator=(ZeroedBuffer&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

void ZeroedBuffer::Clear()
{
#ifdef TW_ZEROED_BUFFER_PAGES
    // Private anonymous pages read as zeros once dropped.
    if (m_mapped && madvise(m_data, m_size, MADV_DONTNEED) == 0)
    {
        return;
    }
#endif
    if (m_data != nullptr)
    {
        std::memset(m_data, 0, m_size);
    }
}

void ZeroedBuffer::Release()
{
#ifdef TW_ZEROED_BUFFER_PAGES
    if (m_mapped)
    {
        munmap(m_data, m_size);
        m_data = nullptr;
        m_mapped = false;
        return;
    }
#endif
    std::free(m_data);
    m_data = nullptr;
}

} // namespace tw
