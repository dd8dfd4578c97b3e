/*
 * Checks the shipped translation tables against the English one, and the locale and upper-case
 * helpers against fixed cases. The first test parses the JSON directly, so it sees the text in the
 * files before Localization can replace a broken term with English. The second loads the same
 * tables through Localization and expects no errors or warnings. The remaining two are plain
 * tables of input and expected output.
 */
#include "platform/i18n/Localization.h"
#include "platform/i18n/SystemLocale.h"
#include "platform/i18n/TextCase.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/ui/text/Utf8.h"
#include "support/LogCapture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// These are file names, not language names: the file ChineseSimplified holds the language "Chinese
// (Simplified)". A table left out here is not compared with English.
const char* const TRANSLATIONS[] = {
    "German",   "Italian", "Spanish",           "Portuguese",         "French",
    "Japanese", "Korean",  "ChineseSimplified", "ChineseTraditional", "Russian"};

nlohmann::json ReadTable(const std::string& name)
{
    const auto file = AssetDatabase::Instance().Locate("Localisation/" + name, ".terms.json");
    if (!file)
    {
        ADD_FAILURE() << name << ": no table";
        // The empty object lets the caller go on to its own assertion about the terms instead of
        // parsing a file that was not found.
        return nlohmann::json::object();
    }
    std::ifstream in(*file);
    return nlohmann::json::parse(in);
}

// Every "{...}" and every brace left unpaired, so a broken placeholder differs from English too.
std::multiset<std::string> Placeholders(const std::string& text)
{
    // A multiset ignores the order, which a translation may change, but still notices a
    // placeholder used twice or dropped once.
    std::multiset<std::string> out;
    size_t i = 0;
    while ((i = text.find_first_of("{}", i)) != std::string::npos)
    {
        const size_t close = text.find('}', i + 1);
        // A pair counts only if no other brace opens before it closes. In "{A {B}" the first brace
        // closes at 5 but another opens at 3, so it goes in alone, and "{B}" is then found as a
        // pair. With no further opening brace, find returns npos, which is larger than any
        // position.
        if (text[i] == '{' && close != std::string::npos && text.find('{', i + 1) > close)
        {
            out.insert(text.substr(i, close - i + 1));
            i = close + 1;
        }
        else
        {
            out.insert(std::string(1, text[i]));
            ++i;
        }
    }
    return out;
}

bool ValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        // Decode moves i past what it read; the loop has no other step and depends on that to end.
        if (utf8::Decode(text, i) == utf8::REPLACEMENT)
        {
            return false;
        }
    }
    return true;
}

TEST(TermTables, EveryTranslationHasExactlyTheEnglishKeysAndPlaceholders)
{
    const nlohmann::json english = ReadTable("English")["terms"];
    ASSERT_GT(english.size(), 0u);
    for (const char* name : TRANSLATIONS)
    {
        SCOPED_TRACE(name);
        const nlohmann::json table = ReadTable(name);
        // A failed ASSERT leaves the whole test, so the languages after this one are not checked
        // in that run.
        ASSERT_TRUE(table.contains("terms"));
        const nlohmann::json& terms = table["terms"];
        for (auto it = english.begin(); it != english.end(); ++it)
        {
            if (!terms.contains(it.key()))
            {
                ADD_FAILURE() << "missing " << it.key();
                // Must skip the rest: terms is const, and operator[] on a const JSON object
                // requires the key to exist.
                continue;
            }
            const std::string text = terms[it.key()].get<std::string>();
            EXPECT_FALSE(text.empty()) << it.key();
            EXPECT_TRUE(ValidUtf8(text)) << it.key();
            EXPECT_EQ(Placeholders(text), Placeholders(it.value().get<std::string>())) << it.key();
        }
        // The loop above finds missing keys; this one goes the other way and finds keys that
        // English does not have.
        for (auto it = terms.begin(); it != terms.end(); ++it)
        {
            EXPECT_TRUE(english.contains(it.key())) << "extra " << it.key();
        }
    }
}

TEST(TermTables, TheShippedTablesLoadCleanlyUnderTheNamesAndCodesTheGameUses)
{
    test::LogCapture log;
    Localization localization;
    // English and the ten translations.
    EXPECT_EQ(localization.LoadFolder(), 11);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    const struct
    {
        std::string_view name, code;
    } languages[] = {
        {"English", "en"},
        {"German", "de"},
        {"Italian", "it"},
        {"Spanish", "es"},
        {"Portuguese", "pt"},
        {"French", "fr"},
        {"Chinese (Simplified)", "zh-Hans"},
        {"Chinese (Traditional)", "zh-Hant"},
        {"Japanese", "ja"},
        {"Korean", "ko"},
        {"Russian", "ru"},
    };
    for (const auto& l : languages)
    {
        const LanguageInfo* info = localization.Match(l.code);
        ASSERT_NE(info, nullptr) << l.code;
        EXPECT_EQ(info->name, l.name);
        EXPECT_FALSE(info->nativeName.empty());
    }
}

TEST(SystemLocale, LanguageCodeOfLocales)
{
    // Encoding and modifier are ignored: ru_RU.UTF-8@euro gives "ru". For Chinese, a named script
    // beats the region, so zh_Hans_HK is zh-Hans although zh_HK alone is zh-Hant, and a bare zh
    // counts as Simplified. Locales that name no language, such as C and POSIX, give an empty
    // code.
    const struct
    {
        std::string_view locale, code;
    } cases[] = {
        {"de_DE.UTF-8", "de"},
        {"de", "de"},
        {"fr_CA", "fr"},
        {"pt_BR", "pt"},
        {"pt_PT.UTF-8", "pt"},
        {"en_GB.ISO-8859-1", "en"},
        {"ru_RU.UTF-8@euro", "ru"},
        {"ja_JP.eucJP", "ja"},
        {"ko_KR.UTF-8", "ko"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"zh", "zh-Hans"},
        {"zh_TW", "zh-Hant"},
        {"zh_HK.UTF-8", "zh-Hant"},
        {"zh_MO", "zh-Hant"},
        {"zh-Hant", "zh-Hant"},
        {"zh_Hans_HK", "zh-Hans"},
        {"zh-Hant-CN", "zh-Hant"},
        {"ZH_tw", "zh-Hant"},
        {"es-419", "es"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"x", ""},
        {"1234", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SystemLocale::LanguageCode(c.locale), c.code) << c.locale;
    }
}

TEST(TextCase, UpperCaseBeyondAscii)
{
    // ß stays because its usual capital form is two letters, and scripts without case pass
    // through. The byte FF is not valid UTF-8; it must be kept, and the letter after it still
    // raised. Those literals are split because b and B are hex digits and would otherwise join the
    // escape.
    const struct
    {
        std::string_view in, out;
    } cases[] = {
        {"Level", "LEVEL"},
        {"Nível", "NÍVEL"},
        {"Niveau é", "NIVEAU É"},
        {"Уровень", "УРОВЕНЬ"},
        {"ёж", "ЁЖ"},
        {"straße", "STRAßE"},
        {"łódź", "ŁÓDŹ"},
        {"关卡 ステージ 스테이지", "关卡 ステージ 스테이지"},
        {"a\xFF"
         "b",
         "A\xFF"
         "B"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TextCase::ToUpper(c.in), c.out) << c.in;
    }
}

} // namespace
} // namespace tw
