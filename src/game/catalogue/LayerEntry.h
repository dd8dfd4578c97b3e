#pragma once

#include <cstdint>
#include <string_view>

namespace tw
{

// One named physics and render layer: its name and its number (0 to 31). Immutable.
class LayerEntry
{
public:
    constexpr LayerEntry(std::string_view name, int number) : m_name(name), m_number(number) {}

    constexpr std::string_view Name() const { return m_name; }
    constexpr int Number() const { return m_number; }
    // The one-bit mask of this layer, as ray casts and collision filters take it.
    constexpr std::uint32_t Mask() const { return std::uint32_t{1} << m_number; }

    constexpr bool operator==(const LayerEntry& other) const = default;

private:
    std::string_view m_name;
    int m_number;
};

} // namespace tw
