#pragma once

#include <span>
#include <string_view>

namespace tw
{

// The Material Icons a game menu uses, by the font's own names, with their codepoints. The font
// also draws each name written as text (its ligatures), so either form works in the Icon face.
class IconNames
{
public:
    struct Entry
    {
        std::string_view name;
        char32_t codepoint;
    };

    // 0 when the name is not in the table.
    static char32_t Codepoint(std::string_view name);
    static std::span<const Entry> All();
};

} // namespace tw
