#pragma once

#include <string>
#include <string_view>

namespace tw
{

// Case mapping of UTF-8 text for the game's languages: ASCII, the Latin-1 and Latin Extended-A
// letters, Greek and Cyrillic. Scripts without case (Chinese, Japanese, Korean) and characters
// outside those blocks are copied unchanged; ß has no single-letter capital and stays; invalid
// bytes are copied as they are.
class TextCase
{
public:
    static std::string ToUpper(std::string_view utf8);
    static char32_t ToUpper(char32_t c);
};

} // namespace tw
