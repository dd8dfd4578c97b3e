/*
 * Splits error data into a code and a message, falling back to the member defaults.
 */
#include "services/Error.h"

#include "platform/core/Log.h"

#include <charconv>

namespace tw
{

Error::Error(std::string_view errorData)
{
    const size_t first = errorData.find(DATA_SPLITTER);
    if (first == std::string_view::npos)
    {
        Log::Error(Concat("Error: error data of ", errorData.size(), " characters has no '", DATA_SPLITTER,
                          "' between code and message"));
        return;
    }
    const std::string_view codeText = errorData.substr(0, first);
    const auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), m_code);
    // On "4x|Failed" from_chars stores 4 and stops at the x, so the end test catches it and the
    // code is reset.
    if (ec != std::errc() || end != codeText.data() + codeText.size())
    {
        Log::Error("Error: the code before the first '|' of error data is not a whole integer");
        m_code = 0;
    }
    const std::string_view rest = errorData.substr(first + 1);
    // Without a second '|' find returns npos, and substr then takes everything left.
    m_messgae = std::string(rest.substr(0, rest.find(DATA_SPLITTER)));
}

} // namespace tw
