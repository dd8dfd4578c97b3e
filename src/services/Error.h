#pragma once

#include <string>
#include <string_view>

namespace tw
{

// An error reported by a platform service: a code and a message for the player.
class Error
{
public:
    // Separates the code from the message in error data ("42|Broadcast failed").
    static constexpr char DATA_SPLITTER = '|';

    // Code 0, message "Unknown Error".
    Error() = default;
    Error(int code, std::string message) : m_code(code), m_messgae(std::move(message)) {}
    // Parses error data of the form code|message: the code is the integer before the first '|',
    // the message the text between the first and the second '|' (anything after a second '|' is
    // dropped). Data without a '|' is rejected with an error log and leaves code 0 and "Unknown
    // Error"; a code that is not a whole integer is logged and reads 0, the message is kept.
    explicit Error(std::string_view errorData);

    int Code() const { return m_code; }
    const std::string& Message() const { return m_messgae; }

private:
    int m_code = 0;
    std::string m_messgae = "Unknown Error"; // spelled so
};

} // namespace tw
