/*
 * Turns a POSIX locale or language tag into a term table's language code, and reads such a locale
 * from the environment. The two steps are separate: FromEnvironment returns the raw value, and
 * LanguageCode strips, checks and lowers it. Only Chinese looks past the language part.
 */
#include "platform/i18n/SystemLocale.h"

#include <cstdlib>

namespace tw
{

namespace
{
// ASCII only, so the result does not depend on the C locale as std::tolower would.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (Lower(a[i]) != Lower(b[i]))
        {
            return false;
        }
    }
    return true;
}

bool IsLetters(std::string_view s)
{
    for (char c : s)
    {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
        {
            return false;
        }
    }
    return !s.empty();
}
} // namespace

std::string SystemLocale::LanguageCode(std::string_view locale)
{
    // Encoding and modifier say nothing about the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX")
    {
        return {};
    }
    const size_t end = locale.find_first_of("_-");
    const std::string_view language = locale.substr(0, end);
    // The length limit keeps a word such as "english" from passing as a code; the letter test
    // rejects "d1".
    if (language.size() < 2 || language.size() > 3 || !IsLetters(language))
    {
        return {};
    }
    std::string code;
    for (char c : language)
    {
        code += Lower(c);
    }
    if (code != "zh")
    {
        return code;
    }
    bool traditional = false;
    std::string_view rest = end == std::string_view::npos ? std::string_view() : locale.substr(end + 1);
    // A script decides at once while a region is only remembered, so "zh_TW_Hans" gives "zh-Hans"
    // but "zh_TW" ends as "zh-Hant".
    while (!rest.empty())
    {
        const size_t next = rest.find_first_of("_-");
        const std::string_view part = rest.substr(0, next);
        if (EqualsIgnoringCase(part, "Hant"))
        {
            return "zh-Hant";
        }
        if (EqualsIgnoringCase(part, "Hans"))
        {
            return "zh-Hans";
        }
        traditional = traditional || EqualsIgnoringCase(part, "TW") || EqualsIgnoringCase(part, "HK") ||
                      EqualsIgnoringCase(part, "MO");
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return traditional ? "zh-Hant" : "zh-Hans";
}

std::string SystemLocale::FromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        // An empty value counts as unset, but "C" is returned, so LC_ALL=C hides LANG.
        if (value && *value)
        {
            return value;
        }
    }
    return {};
}

} // namespace tw
