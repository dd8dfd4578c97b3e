/*
 * Capitalises UTF-8 text one code point at a time: the string overload decodes a character, maps
 * it through the code point overload and encodes the result with Append. Each mapping yields one
 * code point, and no state is kept between characters.
 */
#include "platform/i18n/TextCase.h"

#include "platform/ui/text/Utf8.h"

namespace tw
{

namespace
{
// Writes c as one to four UTF-8 bytes; U+00C9 gives 0xC0 | 3 and 0x80 | 9, the bytes C3 89.
void Append(std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

char32_t TextCase::ToUpper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
    {
        return c - 0x20;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à..þ, not ÷
    {
        return c - 0x20;
    }
    if (c == 0xFF) // ÿ
    {
        return 0x178;
    }
    if (c == 0x131) // dotless ı
    {
        return U'I';
    }
    if (c == 0x17F) // long ſ
    {
        return U'S';
    }
    // Latin Extended-A pairs: capital first in 0100..0137 and 014A..0177, second in 0139..0148 and
    // 0179..017E.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    {
        // Odd is small here: U+0101 becomes U+0100. Dotless ı lies in this range too, so it must
        // be handled earlier.
        return (c & 1) ? c - 1 : c;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    {
        return (c & 1) ? c : c - 1;
    }
    // Tested before the Greek range, whose offset would give U+03A2 instead.
    if (c == 0x3C2) // final sigma
    {
        return 0x3A3;
    }
    if (c >= 0x3B1 && c <= 0x3C9)
    {
        return c - 0x20;
    }
    if (c >= 0x430 && c <= 0x44F)
    {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F)
    {
        return c - 0x50;
    }
    return c;
}

std::string TextCase::ToUpper(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size())
    {
        const size_t start = i;
        const char32_t c = utf8::Decode(utf8, i);
        // The replacement character stands for either a bad byte or a real U+FFFD; only the latter
        // spans exactly EF BF BD, and it is encoded again unchanged.
        if (c == utf8::REPLACEMENT && !(i - start == 3 && utf8.substr(start, 3) == "\xEF\xBF\xBD"))
        {
            out.append(utf8.substr(start, i - start)); // an invalid byte is kept as it is
            continue;
        }
        Append(out, ToUpper(c));
    }
    return out;
}

} // namespace tw
