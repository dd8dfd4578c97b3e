#pragma once

#include <cstddef>
#include <string_view>

namespace tw::utf8
{

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// The codepoint starting at byte `i`, and `i` moved past it. A malformed, overlong or truncated
// sequence reads as U+FFFD and consumes one byte, so decoding always advances.
inline char32_t Decode(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k)
    {
        return static_cast<unsigned char>(s[k]);
    };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80)
    {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0)
    {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    }
    else if ((b0 & 0xF0) == 0xE0)
    {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    }
    else if ((b0 & 0xF8) == 0xF0)
    {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    }
    else
    {
        ++i;
        return REPLACEMENT;
    }
    if (i + static_cast<std::size_t>(length) > s.size())
    {
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k < length; ++k)
    {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80)
        {
            ++i;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++i;
        return REPLACEMENT;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

// The codepoint that ends just before byte `i` (0 at the start of `s`).
inline char32_t Previous(std::string_view s, std::size_t i)
{
    if (i == 0)
    {
        return 0;
    }
    std::size_t start = i - 1;
    while (start > 0 && i - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
    {
        --start;
    }
    std::size_t k = start;
    const char32_t cp = Decode(s, k);
    return k == i ? cp : REPLACEMENT;
}

} // namespace tw::utf8
