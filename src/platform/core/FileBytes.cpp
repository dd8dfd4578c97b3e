#include "platform/core/FileBytes.h"

#include <fstream>

namespace tw
{

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path)
{
    // A folder opens as a stream too, with a nonsense size: regular files only.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::is_regular_file(path, error)
                                    ? std::filesystem::file_size(path, error)
                                    : static_cast<std::uintmax_t>(-1);
    if (error || size == static_cast<std::uintmax_t>(-1))
    {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    {
        return std::nullopt;
    }
    return bytes;
}

} // namespace tw
