/*
 * Writes small term tables to a temporary asset root and checks how Localization loads them, picks
 * a language and looks up terms. The fixture points the asset database at that root, so a test
 * only has to write extra files, call LoadFolder or LoadTables, and then set a language and
 * translate. Problems in a table are reported while loading and unknown keys while translating, so
 * a LogCapture must exist before the call whose messages it counts. The last test uses no fixture
 * and reads the game's own tables.
 */
#include "platform/i18n/Localization.h"
#include "platform/scene/AssetDatabase.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// Term tables in a temporary asset root; the asset database's roots are restored afterwards.
class LocalizationTest : public ::testing::Test
{
protected:
    // German lacks AREA on purpose: it exercises the fallback to English, and it adds one logged
    // error to a load that reads both of these tables as written here.
    void SetUp() override
    {
        // The roots are process-wide state, so they are saved before being replaced; otherwise
        // later tests would look for assets in a deleted directory.
        m_savedRoots = AssetDatabase::Instance().Roots();
        AssetDatabase::Instance().SetRoots({dir.Path()});
        std::filesystem::create_directories(dir.Path() / "Localisation");
        Write("English",
              R"({"language": "English", "code": "en", "terms": {"LEVEL": "Level", "AREA": "Area"}})");
        Write("German", R"({"language": "German", "code": "de", "terms": {"LEVEL": "Stufe"}})");
    }
    void TearDown() override { AssetDatabase::Instance().SetRoots(m_savedRoots); }
    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load. Writing a name again replaces the earlier table, which tests use to override the
        // ones from SetUp.
        std::ofstream(dir.Path() / "Localisation" / (name + ".terms.json")) << text;
    }
    static std::vector<std::string> Names(const Localization& l)
    {
        std::vector<std::string> out;
        for (const LanguageInfo& info : l.Languages())
        {
            out.push_back(info.name + "/" + info.code);
        }
        return out;
    }

    test::TempDir dir;
    Localization localization;

private:
    std::vector<std::filesystem::path> m_savedRoots;
};

TEST_F(LocalizationTest, LoadsEveryTableAndStartsInEnglish)
{
    // Aleut comes before English in the listing, which shows that the starting language is chosen
    // by name and not by position.
    Write("Aleut", R"({"language": "Aleut", "code": "ale", "terms": {}})");
    std::ofstream(dir.Path() / "Localisation" / "notes.json") << "{}"; // only .terms.json files count
    EXPECT_EQ(localization.LoadFolder(), 3);
    EXPECT_EQ(Names(localization), (std::vector<std::string>{"Aleut/ale", "English/en", "German/de"}));
    EXPECT_EQ(localization.CurrentLanguage(), "English") << "English first even when not first read";
    EXPECT_EQ(localization.CurrentLanguageCode(), "en");
    EXPECT_EQ(localization.Translate("LEVEL"), "Level");
    EXPECT_TRUE(localization.HasTerm("AREA"));
}

TEST_F(LocalizationTest, ChangesLanguageByNameOrCode)
{
    localization.LoadFolder();
    int changes = 0;
    // Subscribed after the load, so only the SetLanguage calls below are counted.
    localization.OnLanguageChanged.Subscribe([&] { ++changes; });

    EXPECT_TRUE(localization.SetLanguage("German"));
    EXPECT_EQ(localization.Translate("LEVEL"), "Stufe");
    EXPECT_EQ(localization.CurrentLanguageCode(), "de");
    EXPECT_EQ(changes, 1);
    // German is already current, so naming it by its code succeeds but must not raise the event
    // again.
    EXPECT_TRUE(localization.SetLanguage("de"));
    EXPECT_EQ(changes, 1) << "no change, no event";
    EXPECT_TRUE(localization.SetLanguage("en"));
    EXPECT_EQ(localization.CurrentLanguage(), "English");
    EXPECT_EQ(changes, 2);

    test::LogCapture log;
    EXPECT_FALSE(localization.SetLanguage("Klingon"));
    EXPECT_FALSE(localization.SetLanguage("english")) << "names are exact";
    EXPECT_EQ(localization.CurrentLanguage(), "English") << "unknown leaves the language";
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(log.Errors(), 2);
    // The message lists the loaded languages with their codes, so whoever reads the log can see
    // what would have been accepted.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no language 'Klingon'; loaded: English (en), German (de)"));
}

TEST_F(LocalizationTest, ATermATableLacksIsEnglishAndAKeyNoTableHasIsTheKey)
{
    test::LogCapture log;
    localization.LoadFolder();
    // The missing term is reported by the load itself, before German is selected or the term is
    // looked up.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "Localisation/German.terms.json: term 'AREA' is missing; the English text is used"));
    localization.SetLanguage("German");
    EXPECT_EQ(localization.Translate("AREA"), "Area");
    EXPECT_EQ(localization.Translate("LEVEL"), "Stufe");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(localization.Translate("GOLD_RUN"), "GOLD_RUN");
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one warning per key and language";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no term 'GOLD_RUN' in German"));
    EXPECT_FALSE(localization.HasTerm("GOLD_RUN"));

    // The key is passed as a view of this string. Translate returns a reference, so handing back
    // the caller's buffer would leave it dangling once the string is gone.
    const std::string temporary = "SCRATCH";
    const std::string& kept = localization.Translate(std::string_view(temporary));
    EXPECT_NE(kept.data(), temporary.data()) << "a missing key is handed back as the localisation's own copy";
}

TEST_F(LocalizationTest, BrokenTermsFallBackToEnglishWithOneLineNamingFileAndKey)
{
    Write("English", R"({"language": "English", "code": "en", "terms": {"LOCKED": "Finish {AREA_NAME} first",
        "UNLOCKED": "Unlocked {DATE}", "OK": "OK", "LEVEL": "Level", "AREA": "Area", "PAIR": "{A} and {B}"}})");
    // Terms in the wrong order of placeholders are fine; a renamed, lost or half-written one is not.
    Write("German", "{\"language\": \"German\", \"code\": \"de\", \"terms\": {"
                    "\"LOCKED\": \"Beende {BEREICH} zuerst\", \"UNLOCKED\": \"Freigeschaltet {DATE\", "
                    "\"OK\": \"O\xC3K\", \"LEVEL\": 7, \"PAIR\": \"{B} und {A}\", \"EXTRA\": \"mehr\"}}");
    test::LogCapture log;
    ASSERT_EQ(localization.LoadFolder(), 2);
    localization.SetLanguage("German");
    EXPECT_EQ(localization.Translate("LOCKED"), "Finish {AREA_NAME} first");
    EXPECT_EQ(localization.Translate("UNLOCKED"), "Unlocked {DATE}");
    EXPECT_EQ(localization.Translate("OK"), "OK") << "bytes that are not UTF-8";
    EXPECT_EQ(localization.Translate("LEVEL"), "Level");
    EXPECT_EQ(localization.Translate("AREA"), "Area");
    EXPECT_EQ(localization.Translate("PAIR"), "{B} und {A}");
    // A key that English lacks is still loaded and usable; it costs only the warning checked at
    // the end.
    EXPECT_EQ(localization.Translate("EXTRA"), "mehr");
    const std::string file = "Localisation/German.terms.json: term ";
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + "'LOCKED' has placeholders {BEREICH} where English has "
                                                     "{AREA_NAME}; the English text is used"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + "'UNLOCKED' has placeholders unpaired braces"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + "'OK' is not valid UTF-8"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + "'LEVEL' is not text"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + "'AREA' is missing"));
    // The five are LOCKED, UNLOCKED, OK, LEVEL and AREA. PAIR only swaps its placeholders and logs
    // no error, and EXTRA is a warning.
    EXPECT_EQ(log.Errors(), 5) << "one line per broken term";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file + "'EXTRA' is not in the English table"));
}

TEST_F(LocalizationTest, MatchTakesNamesCodesAnyCaseAndLocales)
{
    // The raw string needs the delimiter j because the language name ends in a parenthesis
    // followed by a quote, which would close a plain raw literal early.
    Write(
        "Chinese",
        R"j({"language": "Chinese (Traditional)", "code": "zh-Hant", "nativeName": "繁體中文", "terms": {}})j");
    localization.LoadFolder();
    // Names and codes match in any letter case, unlike in SetLanguage, and a locale is reduced to
    // its language: de_AT.UTF-8 finds "de". Chinese is split by script, so zh_TW finds the
    // Traditional table, while zh_CN finds nothing here instead of settling for the wrong script.
    const struct
    {
        std::string_view what;
        std::string_view name; // empty: no match
    } cases[] = {
        {"German", "German"},
        {"de", "German"},
        {"GERMAN", "German"},
        {"DE", "German"},
        {"de_AT.UTF-8", "German"},
        {"zh-Hant", "Chinese (Traditional)"},
        {"zh_TW", "Chinese (Traditional)"},
        {"zh_CN", ""},
        {"Klingon", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        const LanguageInfo* info = localization.Match(c.what);
        // A null result becomes an empty view, so "no match" compares equal to the empty name in
        // the table.
        EXPECT_EQ(info ? std::string_view(info->name) : std::string_view(), c.name) << c.what;
    }
    EXPECT_EQ(localization.Match("zh-Hant")->nativeName, "繁體中文");
    EXPECT_EQ(localization.Match("de")->nativeName, "German") << "without a native name, the name";
}

TEST_F(LocalizationTest, BadTablesAreLoggedAndSkipped)
{
    Write("Broken", "{ not json");
    Write("NoCode", R"({"language": "Danish", "terms": {}})");
    Write("NoName", R"({"code": "fi", "terms": {}})");
    Write("NoTerms", R"({"language": "Dutch", "code": "nl", "terms": ["x"]})");
    // The name is new but the code "de" is already German's. A clash in the code alone is enough
    // to reject the whole table.
    Write("Twin", R"({"language": "Deutsch", "code": "de", "terms": {}})");
    Write("Odd", R"({"language": "Italian", "code": "it", "terms": {"LEVEL": 3, "AREA": "Zona"}})");
    test::LogCapture log;
    EXPECT_EQ(localization.LoadFolder(), 3);
    EXPECT_EQ(Names(localization), (std::vector<std::string>{"English/en", "German/de", "Italian/it"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.terms.json: not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Localisation/NoCode.terms.json: needs a language \"code\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Localisation/NoName.terms.json: needs a \"language\" name"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Localisation/NoTerms.terms.json: needs a \"terms\" object"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Localisation/Twin.terms.json: language 'Deutsch' (de) clashes"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Localisation/Odd.terms.json: term 'LEVEL' is not text"));
    // Broken, NoCode, NoName, NoTerms and Twin are rejected whole with one error each; Odd loses
    // only its LEVEL, and German's AREA makes seven.
    EXPECT_EQ(log.Errors(), 7) << "and German's missing AREA";
    localization.SetLanguage("it");
    EXPECT_EQ(localization.Translate("AREA"), "Zona") << "the good terms of a table load";
}

TEST_F(LocalizationTest, NothingLoadedTranslatesToTheKey)
{
    test::LogCapture log;
    // With the whole folder gone, the load returns 0 and the current language is empty. Lookups
    // must still work and hand back the key, with one warning for the repeated one.
    std::filesystem::remove_all(dir.Path() / "Localisation");
    EXPECT_EQ(localization.LoadFolder(), 0);
    EXPECT_EQ(localization.CurrentLanguage(), "");
    EXPECT_EQ(localization.Translate("LEVEL"), "LEVEL");
    EXPECT_EQ(localization.Translate("LEVEL"), "LEVEL");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(localization.SetLanguage("English"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "loaded: none"));
}

TEST_F(LocalizationTest, ReloadKeepsTheCurrentLanguageOrFallsBack)
{
    localization.LoadFolder();
    localization.SetLanguage("German");
    localization.LoadFolder();
    EXPECT_EQ(localization.CurrentLanguage(), "German") << "still loaded: kept";
    const std::vector<std::string> onlyGerman = {"Localisation/German"};
    // LoadTables replaces what was loaded instead of adding to it, which is why German is gone
    // after the English-only load below. German stays current here even though no English table is
    // loaded.
    localization.LoadTables(onlyGerman);
    EXPECT_EQ(localization.CurrentLanguage(), "German");
    const std::vector<std::string> onlyEnglish = {"Localisation/English"};
    localization.LoadTables(onlyEnglish);
    EXPECT_EQ(localization.CurrentLanguage(), "English") << "gone: English";
    // The current language, English, disappears while German and French remain. French is read
    // before German, so it becomes the fallback.
    std::filesystem::remove(dir.Path() / "Localisation" / "English.terms.json");
    Write("French", R"({"language": "French", "code": "fr", "terms": {}})");
    localization.LoadFolder();
    EXPECT_EQ(localization.CurrentLanguage(), "French") << "no English: the first table read";
}

// Uses TEST and not the fixture, so the asset database's usual roots apply. That relies on the
// fixture's TearDown having put them back.
TEST(Localization, TheGamesEnglishTable)
{
    Localization localization;
    test::LogCapture log;
    ASSERT_GE(localization.LoadFolder(), 1);
    EXPECT_EQ(localization.CurrentLanguage(), "English");
    EXPECT_EQ(localization.CurrentLanguageCode(), "en");
    EXPECT_EQ(localization.Translate("GOLD_RUN"), "Gold Run");
    // Translate returns placeholders as they stand; filling them in is left to the caller.
    EXPECT_EQ(localization.Translate("LOCKED_BY_AREA"), "Finish {AREA_NAME} to unlock");
    EXPECT_EQ(log.Errors(), 0);
}

} // namespace
} // namespace tw
