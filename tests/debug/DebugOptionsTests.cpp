#include "../data/DataTestSupport.h"
#include "debug/DebugOptionTable.h"
#include "debug/DebugOptions.h"
#include "platform/services/GameServicesPlatform.h"
#include "platform/services/LocalGameServicesPlatform.h"
#include "platform/store/AchievementTable.h"
#include "services/GameServicesController.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tw::test
{
namespace
{

class DebugOptionsTest : public DataTest
{
};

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

TEST_F(DebugOptionsTest, LanguageReadsEnglishForTheShippedTableAndSettingRaisesTheEvent)
{
    DebugOptions& options = DebugOptions::Current();
    EXPECT_EQ(options.Language(), DebugOptions::LanguageName::English);
    int raised = 0;
    ScopedConnection connection = DebugOptions::OnLanguageChanged.Subscribe([&] { ++raised; });
    options.SetLanguage(11);
    options.SetLanguage(-1);
    EXPECT_EQ(raised, 2) << "every set raises OnLanguageChanged, even one that falls back to English";
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "English");
}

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
    EXPECT_EQ(levels, 102);
}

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
            EXPECT_EQ(&o, &options);
        });
    options.SetLockedLevelsCanBeAccessed(true);
    options.SetLockedLevelsCanBeAccessed(false);
    options.SetFilmGrainAmount(0.5f);
    options.SetColourTintColourG(0.25f);
    EXPECT_EQ(locked, (std::vector<bool>{true, false}));
    EXPECT_EQ(postFx, 2);
    EXPECT_FLOAT_EQ(options.ColourTintColour().g, 0.25f);
    EXPECT_FLOAT_EQ(options.ColourTintColour().r, 1.0f) << "the tint starts white";
}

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
        EXPECT_TRUE(names.insert(option.name).second) << "duplicate " << option.name;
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
    LocalGameServicesPlatform& provider = *local;
    GameServicesPlatform::Install(std::move(local));
    provider.Activate();
    world.MakeCurrent();
    GameData& data = MakeGameData();
    auto* services = data.GetGameObject().AddComponent<GameServicesController>();
    services->Initialise();
    Complete(0, 0, GoldTime(0, 0) + 2.0f);
    ASSERT_NE(provider.Find("FIRST_GOLD"), nullptr);
    ASSERT_EQ(provider.Find("FIRST_GOLD")->percent, 100.0);

    ASSERT_TRUE(DebugOptions::Current().ResetPlayerProgress());
    EXPECT_FALSE(data.GetPlayerProgress()->LevelHasBeenCompleted(LevelAt(0, 0)));
    EXPECT_EQ(provider.Find("FIRST_GOLD"), nullptr);
    EXPECT_TRUE(AchievementTable::ReadFile(path).empty()) << "the table is cleared too";

    Complete(0, 0, GoldTime(0, 0) + 2.0f);
    EXPECT_EQ(provider.Find("FIRST_GOLD")->percent, 100.0) << "counting starts again";
    const auto stored = AchievementTable::ReadFile(path);
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(),
                            [](const AchievementRecord& r)
                            { return r.id == "FIRST_GOLD" && r.percent == 100.0; }));
    GameServicesPlatform::Install(nullptr);
}

} // namespace
} // namespace tw::test
