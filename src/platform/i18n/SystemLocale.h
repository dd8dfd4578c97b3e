#pragma once

#include <string>
#include <string_view>

namespace tw
{

// The language the operating system asks for, as a term table's language code.
//
// A POSIX locale names a language, optionally a script, a region, an encoding and a modifier:
// "de_DE.UTF-8", "pt_BR", "zh_TW", "zh_Hant_HK", "sr@latin". BCP 47 tags ("zh-Hant-TW", "en-GB")
// read the same way. Chinese is told apart by script, else by region: Taiwan, Hong Kong and Macau
// read Traditional ("zh-Hant"), every other Chinese locale Simplified ("zh-Hans"). Every other
// language is its two- or three-letter code in lower case, whatever the region ("pt_BR" is "pt").
class SystemLocale
{
public:
    // The language code of `locale`; empty for "", "C" and "POSIX", which ask for no language.
    static std::string LanguageCode(std::string_view locale);
    // The locale that decides the language of messages: LC_ALL, else LC_MESSAGES, else LANG (the
    // first that is set and not empty); empty when none is.
    static std::string FromEnvironment();
};

} // namespace tw
