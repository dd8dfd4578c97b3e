/*
 * Checks the debug options by what they change elsewhere: the language in Localization, values in
 * Store(), level records in GameData and achievements in their file. The fixture tests act on
 * DebugOptions::Current() and compare its getters with those places, so a setter that only changed
 * its own state would fail. A second group needs no fixture and checks the option table itself:
 * categories, unique names, accessors and the legal range of values. Asset roots, term tables,
 * locale variables and the installed platform are shared by the whole process, so the tests that
 * replace them put them back.
 */
#include "../data/DataTestSupport.h"
#include "debug/DebugOptionTable.h"
#include "debug/DebugOptions.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/services/GameServicesPlatform.h"
#include "platform/services/LocalGameServicesPlatform.h"
#include "platform/store/AchievementTable.h"
#include "services/GameServicesController.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace tw::test
{
namespace
{

class DebugOptionsTest : public DataTest
{
};

// Scans the table in order and returns the first row with this name. A missing name records a
// failure without stopping the test, so the first row is returned to give the caller a valid
// reference; that needs a table with at least one row.
const DebugOption& Option(std::string_view name)
{
    for (const auto& option : DebugOptionTable())
    {
        if (option.name == name)
        {
            return option;
        }
    }
    ADD_FAILURE() << "no option " << name;
    return DebugOptionTable().front();
}

// The rows run from 0 to 10. Values on either side, here -1, 11 and 99, must give the English name
// and not index past the table, since SetLanguage also takes a plain integer.
TEST(DebugOptionsLanguage, ValuesMapToTableNamesAndEverythingElseToEnglish)
{
    using L = DebugOptions::LanguageName;
    const struct
    {
        int value;
        std::string_view name;
    } cases[] = {
        {0, "English"},
        {1, "German"},
        {2, "Italian"},
        {3, "Spanish"},
        {4, "Portuguese"},
        {5, "French"},
        {6, "Chinese (Simplified)"},
        {7, "Chinese (Traditional)"},
        {8, "Japanese"},
        {9, "Korean"},
        {10, "Russian"},
        {11, "English"},
        {-1, "English"},
        {99, "English"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DebugOptions::LanguageTableName(static_cast<L>(c.value)), c.name) << "value " << c.value;
    }
}

// Follows one choice through four places: the event, the current table, the getter and the stored
// code.
TEST_F(DebugOptionsTest, LanguageSetSelectsTheTableOfItsRowAndGetReadsItBack)
{
    using L = DebugOptions::LanguageName;
    DebugOptions& options = DebugOptions::Current();
    EXPECT_EQ(options.Language(), L::English);
    int raised = 0;
    // The handler captures the counter by reference, so the connection is declared after it and is
    // destroyed first.
    ScopedConnection connection = DebugOptions::OnLanguageChanged.Subscribe([&] { ++raised; });
    // The order of the rows matters. 11 follows Russian and -1 follows French, so the fallback has
    // to switch back to English from another language, and the last row sets English while it is
    // already current to show that the event does not depend on a change.
    const struct
    {
        int value;
        std::string_view name, code;
        L readBack;
    } cases[] = {
        {1, "German", "de", L::German},
        {2, "Italian", "it", L::Italian},
        {3, "Spanish", "es", L::Spanish},
        {4, "Portuguese", "pt", L::Portuguese},
        {5, "French", "fr", L::French},
        {6, "Chinese (Simplified)", "zh-Hans", L::ChineseS},
        {7, "Chinese (Traditional)", "zh-Hant", L::ChineseT},
        {8, "Japanese", "ja", L::Japanese},
        {9, "Korean", "ko", L::Korean},
        {10, "Russian", "ru", L::Russian},
        {11, "English", "en", L::English},
        {5, "French", "fr", L::French},
        {-1, "English", "en", L::English},
        {0, "English", "en", L::English},
    };
    int expectedRaises = 0;
    for (const auto& c : cases)
    {
        options.SetLanguage(c.value);
        // The expected count goes up before the comparison, so the first pass compares 1 with 1,
        // and a set that raised twice would fail as surely as one that raised nothing.
        EXPECT_EQ(raised, ++expectedRaises) << "every set raises OnLanguageChanged, even one to English";
        EXPECT_EQ(Localization::Instance().CurrentLanguage(), c.name) << c.value;
        EXPECT_EQ(options.Language(), c.readBack) << c.value;
        // The store holds the code and not the number: 6 is kept as zh-Hans, and a value outside
        // the rows, such as 11, is kept as en.
        EXPECT_EQ(Store().GetString(DebugOptions::LANGUAGE_KEY), c.code) << "the choice is stored";
    }

    // A current language outside the table reads as English.
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Terms");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before LoadTables reads it.
    std::ofstream(dir.Path() / "Terms" / "Aleut.terms.json")
        << R"({"language": "Aleut", "code": "ale", "terms": {}})";
    // A copy and not a reference, because the next statement replaces the list of roots.
    const std::vector<std::filesystem::path> savedRoots = AssetDatabase::Instance().Roots();
    AssetDatabase::Instance().SetRoots({dir.Path()});
    const std::vector<std::string> aleut = {"Terms/Aleut"};
    Localization::Instance().LoadTables(aleut);
    // The roots go back as soon as the table is loaded, so that LoadFolder at the end of the test
    // finds the real term files again.
    AssetDatabase::Instance().SetRoots(savedRoots);
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "Aleut");
    EXPECT_EQ(options.Language(), L::English);
    // Replaces the Aleut table with the normal set, which later tests in this process rely on.
    Localization::Instance().LoadFolder("Localisation");
}

TEST_F(DebugOptionsTest, LanguagesListsEveryLoadedTableInRowOrderWithItsOwnName)
{
    const auto languages = DebugOptions::Current().Languages();
    // Fatal on a wrong size, as the checks below index up to 7.
    ASSERT_EQ(languages.size(), 11u);
    for (size_t i = 0; i < languages.size(); ++i)
    {
        // The position in the list equals the enum value, so an index picked from it can go
        // straight to SetLanguage: entry 7 is Traditional Chinese in both.
        EXPECT_EQ(static_cast<size_t>(languages[i].language), i);
    }
    EXPECT_EQ(languages[0].displayName, "English");
    EXPECT_EQ(languages[1].displayName, "Deutsch");
    EXPECT_EQ(languages[7].displayName, "繁體中文");
    EXPECT_EQ(languages[7].code, "zh-Hant");
}

// LC_ALL, LC_MESSAGES and LANG for one test, restored afterwards.
class StartLanguageTest : public DebugOptionsTest
{
protected:
    // Saves and then removes the three variables, so that the locale of the machine running the
    // tests cannot decide a result.
    void SetUp() override
    {
        DebugOptionsTest::SetUp();
        for (size_t i = 0; i < std::size(NAMES); ++i)
        {
            const char* value = std::getenv(NAMES[i]);
            // The text is copied because the pointer from getenv may not survive the unsetenv
            // below. An empty optional records that the variable was not set at all, which differs
            // from being set to an empty text.
            m_saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(NAMES[i]);
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(NAMES); ++i)
        {
            if (m_saved[i])
            {
                setenv(NAMES[i], m_saved[i]->c_str(), 1);
            }
            else
            {
                // A variable that did not exist before has to be removed, not set to an empty
                // text, to leave the environment as it was found.
                unsetenv(NAMES[i]);
            }
        }
        // The test ends with German selected, so the language is put back before the base fixture
        // tears down.
        Localization::Instance().SetLanguage("English");
        DebugOptionsTest::TearDown();
    }
    static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // One slot for each entry of NAMES, matched by index; a name added there needs a larger array
    // here.
    std::optional<std::string> m_saved[3];
};

// Sources are added from the weakest to the strongest and the weaker ones stay set, so each result
// shows which source wins and not merely which one is present.
TEST_F(StartLanguageTest, CommandLineThenStoredChoiceThenSystemLocaleThenEnglish)
{
    DebugOptions& options = DebugOptions::Current();
    const auto start = [&](std::string_view requested)
    {
        EXPECT_TRUE(options.ApplyStartLanguage(requested)) << requested;
        return Localization::Instance().CurrentLanguage();
    };
    EXPECT_EQ(start(""), "English") << "no locale, nothing stored";
    // Region and encoding do not prevent a match: pt_BR.UTF-8 finds the table with code pt, and
    // zh_TW below finds the one with code zh-Hant.
    setenv("LANG", "pt_BR.UTF-8", 1);
    EXPECT_EQ(start(""), "Portuguese");
    setenv("LC_MESSAGES", "zh_TW", 1);
    EXPECT_EQ(start(""), "Chinese (Traditional)") << "LC_MESSAGES over LANG";
    // LC_MESSAGES still says zh_TW here, so English shows that C ends the search instead of
    // passing it on to the next variable.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(start(""), "English") << "LC_ALL over both, and C asks for no language";
    setenv("LC_ALL", "tlh_QO.UTF-8", 1);
    EXPECT_EQ(start(""), "English") << "a locale without a table";

    Store().SetString(DebugOptions::LANGUAGE_KEY, "ja");
    EXPECT_EQ(start(""), "Japanese") << "the stored choice over the locale";
    // A request may be a code or a table name, and the name is matched without regard to case.
    EXPECT_EQ(start("ru"), "Russian");
    EXPECT_EQ(start("chinese (simplified)"), "Chinese (Simplified)");
    EXPECT_EQ(Store().GetString(DebugOptions::LANGUAGE_KEY), "ja") << "the command line is for one run";

    // German is neither the stored choice nor the fallback, so a refused request that fell through
    // to Japanese or English would show.
    Localization::Instance().SetLanguage("German");
    int raised = 0;
    ScopedConnection connection = DebugOptions::OnLanguageChanged.Subscribe([&] { ++raised; });
    EXPECT_FALSE(options.ApplyStartLanguage("Klingon"));
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "German") << "an unknown request changes nothing";
    EXPECT_EQ(raised, 0);
    EXPECT_NE(DebugOptions::LanguageChoicesText().find("  Japanese (ja): 日本語\n"), std::string::npos);
}

// The levels are marked before the game data is made, so the completion seen below must have come
// through the store. The stored 10 reads back as a record time of 0.1, one hundredth per unit.
TEST_F(DebugOptionsTest, MarkAllLevelsCompleteWritesTenUnderEveryLevelAndAFreshGameSeesThemCompleted)
{
    DebugOptions::Current().MarkAllLevelsComplete();
    GameData& data = MakeGameData();
    int levels = 0;
    for (const auto& area : data.Areas())
    {
        for (LevelData* level : area->Levels())
        {
            ++levels;
            EXPECT_EQ(Store().GetInt(level->SerialisationId(), -1), 10) << level->SerialisationId();
            EXPECT_TRUE(data.GetPlayerProgress()->LevelHasBeenCompleted(*level)) << level->SerialisationId();
            EXPECT_NEAR(data.GetPlayerProgress()->RecordTimeForLevel(*level), 0.1f, 1e-6f);
        }
    }
    // Guards the loops above, which would pass without checking anything if no areas or levels
    // were loaded.
    EXPECT_EQ(levels, 102);
}

// The default of -1 is neither answer, so a missing key fails both checks; switching the option
// off must write 0 and not remove the key.
TEST_F(DebugOptionsTest, SkipSplashIsStoredAsOneOrZero)
{
    DebugOptions& options = DebugOptions::Current();
    options.SetSkipSplashScreens(true);
    EXPECT_EQ(Store().GetInt(DebugOptions::SKIP_SPLASH_KEY, -1), 1);
    EXPECT_TRUE(options.SkipSplashScreens());
    options.SetSkipSplashScreens(false);
    EXPECT_EQ(Store().GetInt(DebugOptions::SKIP_SPLASH_KEY, -1), 0);
    EXPECT_FALSE(options.SkipSplashScreens());
}

TEST_F(DebugOptionsTest, SettersRaiseTheirEventsWithTheNewValues)
{
    DebugOptions& options = DebugOptions::Current();
    std::vector<bool> locked;
    ScopedConnection lockedConnection =
        options.OnLockedLevelsCanBeAccessed.Subscribe([&](bool value) { locked.push_back(value); });
    int postFx = 0;
    ScopedConnection postFxConnection = options.OnARPostFxSettingsChanged.Subscribe(
        [&](DebugOptions& o)
        {
            ++postFx;
            // The event hands over the options object itself and no single value, so a handler
            // reads what it needs from it.
            EXPECT_EQ(&o, &options);
        });
    options.SetLockedLevelsCanBeAccessed(true);
    options.SetLockedLevelsCanBeAccessed(false);
    options.SetFilmGrainAmount(0.5f);
    options.SetColourTintColourG(0.25f);
    EXPECT_EQ(locked, (std::vector<bool>{true, false}));
    // Film grain and tint raise once each, and the two calls for locked levels add nothing to this
    // count.
    EXPECT_EQ(postFx, 2);
    EXPECT_FLOAT_EQ(options.ColourTintColour().g, 0.25f);
    EXPECT_FLOAT_EQ(options.ColourTintColour().r, 1.0f) << "the tint starts white";
}

// Actions report failure through their result, while Unavailable returns a text that is empty when
// the category can be used. The reset returns true in the last test of this group, where a game
// exists.
TEST_F(DebugOptionsTest, ActionsThatNeedABootedGameSayNoInsteadOfPretending)
{
    DebugOptions& options = DebugOptions::Current();
    EXPECT_FALSE(options.ResetPlayerProgress());
    EXPECT_FALSE(options.TriggerEventLink());
    EXPECT_FALSE(options.Unavailable("Quality").empty());
    EXPECT_FALSE(options.Unavailable("AR").empty());
    EXPECT_TRUE(options.Unavailable("Gameplay").empty());
}

TEST(DebugOptionTable, EveryOptionSitsInAKnownCategoryWithUsableAccessors)
{
    std::set<std::string_view> categories(DebugOptionCategories().begin(), DebugOptionCategories().end());
    std::set<std::string_view> names;
    for (const auto& option : DebugOptionTable())
    {
        EXPECT_TRUE(categories.count(option.category)) << option.name;
        // insert reports false for a name already present. Names must be unique because Option()
        // stops at the first match and would hide a second row.
        EXPECT_TRUE(names.insert(option.name).second) << "duplicate " << option.name;
        // An action has only something to run; other kinds hold a value and need both a getter and
        // a setter.
        if (option.kind == DebugOption::Kind::Action)
        {
            EXPECT_NE(option.run, nullptr) << option.name;
        }
        else
        {
            EXPECT_TRUE(option.get && option.set) << option.name;
        }
    }
}

// Whole-number options are rounded, so 2.6 becomes 3 and 0.4 becomes 0, while a fractional limit
// such as 1.2 is kept. Language 11 is held at 10 here, unlike in SetLanguage, where 11 means
// English.
TEST(DebugOptionTable, PanelValuesAreRoundedAndKeptInRange)
{
    const struct
    {
        std::string_view option;
        float in, out;
    } cases[] = {
        {"QualityLevel", 1.0f, 2.0f},   {"QualityLevel", 5.0f, 4.0f},     {"QualityLevel", 2.6f, 3.0f},
        {"FilmGrainScale", 0.5f, 1.0f}, {"FilmGrainScale", 12.0f, 10.0f}, {"AdditionalBrigtness", 1.5f, 1.2f},
        {"Language", 11.0f, 10.0f},     {"Language", -1.0f, 0.0f},        {"SixtyFps", 0.4f, 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(Option(c.option).Legalise(c.in), c.out) << c.option << " " << c.in;
    }
}

TEST_F(DebugOptionsTest, ResetPlayerProgressAlsoClearsTheAchievementsInTheirTable)
{
    TempDir dir;
    const std::filesystem::path path = dir.Path() / "settings.db";
    auto local = std::make_unique<LocalGameServicesPlatform>(AchievementTable::Open(path),
                                                             GameServicesController::AchievementIds());
    // Taken before the pointer is moved away. The object itself stays where it is, so the
    // reference holds until another platform is installed at the end.
    LocalGameServicesPlatform& provider = *local;
    GameServicesPlatform::Install(std::move(local));
    provider.Activate();
    world.MakeCurrent();
    GameData& data = MakeGameData();
    auto* services = data.GetGameObject().AddComponent<GameServicesController>();
    services->Initialise();
    Complete(0, 0, GoldTime(0, 0) + 2.0f);
    // Fatal, because the next check dereferences the result.
    ASSERT_NE(provider.Find("FIRST_GOLD"), nullptr);
    ASSERT_EQ(provider.Find("FIRST_GOLD")->percent, 100.0);

    ASSERT_TRUE(DebugOptions::Current().ResetPlayerProgress());
    EXPECT_FALSE(data.GetPlayerProgress()->LevelHasBeenCompleted(LevelAt(0, 0)));
    // The record must be gone altogether, not merely back at zero percent.
    EXPECT_EQ(provider.Find("FIRST_GOLD"), nullptr);
    EXPECT_TRUE(AchievementTable::ReadFile(path).empty()) << "the table is cleared too";

    // The same finish has to earn the achievement a second time, so the reset must also clear the
    // state that decides whether it was already earned.
    Complete(0, 0, GoldTime(0, 0) + 2.0f);
    EXPECT_EQ(provider.Find("FIRST_GOLD")->percent, 100.0) << "counting starts again";
    const auto stored = AchievementTable::ReadFile(path);
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(),
                            [](const AchievementRecord& r)
                            { return r.id == "FIRST_GOLD" && r.percent == 100.0; }));
    // Removes the provider before the temporary folder that holds its file goes out of scope, and
    // keeps it away from later tests.
    GameServicesPlatform::Install(nullptr);
}

} // namespace
} // namespace tw::test
