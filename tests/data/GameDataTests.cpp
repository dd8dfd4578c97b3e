/*
 * Checks the tree of areas and levels that GameData builds from the real content: its order and
 * indices, locks, names, medals, lookups and reset. The fixture builds that tree on an empty
 * in-memory store. Tests then feed finished plays through Complete and CompleteArea, or put values
 * in the store and build again, and read the result as sets of unlocked indices. Area arguments
 * are global indices from 0 to 16 running through ORIGINAL, BLACK and REALITY, and slots run from
 * 0 to 5 within an area.
 */
#include "DataTestSupport.h"
#include "data/LevelLock.h"
#include "data/RealitySectionLock.h"
#include "data/TutorialData.h"
#include "debug/DebugOptions.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/TypeRegistry.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using test::DataTest;
using SECTION = GameData::SECTION;
using Medal = LevelData::Medal;

// Gives each test a tree that starts from no stored progress. The base SetUp has to run first,
// because building the tree needs the registered data types and the installed store.
class GameDataTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        MakeGameData();
    }

    // Global indices of the open areas. Comparing the whole set also proves that the areas missing
    // from it are locked.
    std::set<int> UnlockedAreas()
    {
        std::set<int> out;
        for (size_t i = 0; i < Data().Areas().size(); ++i)
        {
            if (!Data().Areas()[i]->IsLocked())
            {
                out.insert(static_cast<int>(i));
            }
        }
        return out;
    }
    // The same for the slots of one area, given by its global index.
    std::set<int> UnlockedSlots(int area)
    {
        std::set<int> out;
        for (int slot = 0; slot < LevelAreaData::NUM_LEVELS_PER_AREA; ++slot)
        {
            if (!LevelAt(area, slot).IsLocked())
            {
                out.insert(slot);
            }
        }
        return out;
    }
};

// The set of scene data pointers drops duplicates, so 17 areas of 6 levels reach 102 entries only
// if no two levels share their scene data.
TEST_F(GameDataTest, BuildsTheTreeFromTheCatalogueInAssetNameOrder)
{
    ASSERT_EQ(Data().Areas().size(), 17u);
    std::set<const SceneData*> scenes;
    for (int i = 0; i < 17; ++i)
    {
        char name[16];
        // Asset names count from one and indices from zero: index 0 is Area01 and index 16 is
        // Area17.
        std::snprintf(name, sizeof name, "Area%02d", i + 1);
        // The qualified call reads the asset's name; plain Name() on an area gives the translated
        // display name, such as "Area One".
        EXPECT_EQ(Data().Areas()[static_cast<size_t>(i)]->DataAsset::Name(), name)
            << "areas are sorted by asset name, not catalogue order";
        EXPECT_EQ(Area(i).AreaIndex(), i);
        EXPECT_EQ(Data().AreaIndex(&Area(i)), i);
        ASSERT_EQ(Area(i).Levels().size(), 6u);
        for (int slot = 0; slot < 6; ++slot)
        {
            LevelData& level = LevelAt(i, slot);
            EXPECT_EQ(level.Area(), &Area(i));
            EXPECT_EQ(level.AreaIndex(), i);
            EXPECT_EQ(level.LevelInAreaIndex(), slot);
            ASSERT_NE(level.GetSceneData(), nullptr) << level.AssetPath();
            EXPECT_FALSE(level.GetSceneData()->Scene().Name.empty()) << level.AssetPath();
            scenes.insert(level.GetSceneData());
        }
    }
    EXPECT_EQ(scenes.size(), 102u) << "every level has its own scene data";
    EXPECT_EQ(Area(0).PreviousLevelAreaData(), nullptr);
    EXPECT_EQ(Area(1).PreviousLevelAreaData(), &Area(0));
    // The chain of previous areas is cut at indices 10 and 14, where BLACK and REALITY begin, so
    // finishing ORIGINAL is not what opens BLACK.
    EXPECT_EQ(Area(10).PreviousLevelAreaData(), nullptr) << "a section's first area has no previous area";
    EXPECT_EQ(Area(14).PreviousLevelAreaData(), nullptr);
    EXPECT_EQ(Area(16).PreviousLevelAreaData(), &Area(15));
}

TEST_F(GameDataTest, RegistersTheContentTypes)
{
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const char* asset : {"LevelAreaData", "LevelData", "SceneData"})
    {
        ASSERT_NE(registry.Find(asset), nullptr) << asset;
        EXPECT_TRUE(registry.Find(asset)->createAsset) << asset;
    }
    for (const char* component : {"GameData", "ContinueController"})
    {
        ASSERT_NE(registry.Find(component), nullptr) << component;
        EXPECT_TRUE(registry.Find(component)->addComponent) << component;
    }
}

// The sections hold 10, 4 and 3 areas and so start at 0, 10 and 14. Each case sits on an edge:
// global 13 is 13 - 10 = 3 within BLACK, the last of its four. These are static functions, so no
// game data is built here.
TEST(GameDataSections, GlobalIndicesMapToSectionsAndInSectionIndices)
{
    struct Case
    {
        int global;
        SECTION section;
        int inSection;
        bool last;
    };
    const Case cases[] = {
        {0, SECTION::ORIGINAL, 0, false}, {9, SECTION::ORIGINAL, 9, true},  {10, SECTION::BLACK, 0, false},
        {13, SECTION::BLACK, 3, true},    {14, SECTION::REALITY, 0, false}, {16, SECTION::REALITY, 2, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GameData::SectionFromAreaIdx(c.global), c.section) << c.global;
        EXPECT_EQ(GameData::AreaWithinSectionIdx(c.global), c.inSection) << c.global;
        EXPECT_EQ(GameData::IsLastAreaInSection(c.global), c.last) << c.global;
    }
    EXPECT_EQ(GameData::SectionStartIdx(SECTION::ORIGINAL), 0);
    EXPECT_EQ(GameData::SectionStartIdx(SECTION::BLACK), 10);
    EXPECT_EQ(GameData::SectionStartIdx(SECTION::REALITY), 14);
    EXPECT_EQ(GameData::NumAreasInSection(SECTION::ORIGINAL), 10);
    EXPECT_EQ(GameData::NumAreasInSection(SECTION::BLACK), 4);
    EXPECT_EQ(GameData::NumAreasInSection(SECTION::REALITY), 3);
}

TEST_F(GameDataTest, AreasKnowTheirSectionAndInSectionIndex)
{
    EXPECT_EQ(Data().AreaData(SECTION::BLACK, 3), &Area(13));
    EXPECT_EQ(Data().AreaData(SECTION::REALITY, 0), &Area(14));
    // Index 3 in REALITY would be global 14 + 3 = 17, one past the last area.
    EXPECT_EQ(Data().AreaData(SECTION::REALITY, 3), nullptr) << "no area past the content";
    EXPECT_EQ(Data().AreaWithinSectionIdx(&Area(12)), 2);
    EXPECT_EQ(Area(12).Section(), SECTION::BLACK);
    EXPECT_EQ(Area(12).AreaIndexInSection(), 2);
    EXPECT_EQ(Data().AreaIndex(nullptr), -1);
    EXPECT_EQ(GameData::SectionFromLevel(&LevelAt(15, 2)), SECTION::REALITY);
    // No level falls back to ORIGINAL, so this answer alone does not tell a caller that it had a
    // level; a missing area gives -1 instead.
    EXPECT_EQ(GameData::SectionFromLevel(nullptr), SECTION::ORIGINAL);
}

// Slots 0 to 3 of an open area are playable at once, except in area 0, where each waits for the
// one before. Slots 4 and 5, the boss level and the gold run, start locked in all three open
// areas.
TEST_F(GameDataTest, FreshInstallOpensTheFirstAreaOfEachSectionAndOnlyTheFirstLevelOfArea0)
{
    EXPECT_EQ(UnlockedAreas(), (std::set<int>{0, 10, 14}));
    EXPECT_EQ(UnlockedSlots(0), (std::set<int>{0})) << "area 0 is worked through one level at a time";
    EXPECT_EQ(UnlockedSlots(10), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(UnlockedSlots(14), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(UnlockedSlots(1), (std::set<int>{})) << "a locked area's levels are locked";
    // The section has a lock of its own: area 14 counts as unlocked above while REALITY as a whole
    // is still closed.
    EXPECT_TRUE(RealitySectionLock::IsLocked());
    EXPECT_TRUE(RealitySectionLock::IsLocked(Data()));
}

// Bronze times are enough for this whole chain, which leaves the gold run as the one slot of area
// 0 still closed at the end.
TEST_F(GameDataTest, CompletionsOpenLevelsThenTheBossThenTheNextAreaWithEvents)
{
    std::vector<std::string> events;
    Data().OnLevelUnlocked.Subscribe([&](LevelData& level)
                                     { events.push_back("level " + level.SerialisationId()); });
    Data().OnAreaUnlocked.Subscribe([&](LevelAreaData& area)
                                    { events.push_back("area " + std::to_string(area.AreaIndex())); });

    for (int slot = 0; slot < 3; ++slot)
    {
        Complete(0, slot, BronzeTime(0, slot));
        std::set<int> expected;
        // Finishing slot 0 should leave {0, 1} open, and finishing slot 2 should leave {0, 1, 2,
        // 3}.
        for (int s = 0; s <= slot + 1; ++s)
        {
            expected.insert(s);
        }
        EXPECT_EQ(UnlockedSlots(0), expected) << "completing slot " << slot << " opens the next";
    }
    // The loop above logged its own unlocks; dropping them leaves just what the next completion
    // raises.
    events.clear();
    Complete(0, 3, BronzeTime(0, 3));
    EXPECT_EQ(UnlockedSlots(0), (std::set<int>{0, 1, 2, 3, 4})) << "slots 0 to 3 done open the boss level";
    EXPECT_EQ(events, (std::vector<std::string>{"level 00_04"}));
    EXPECT_TRUE(Area(1).IsLocked());

    events.clear();
    Complete(0, 4, BronzeTime(0, 4));
    EXPECT_FALSE(Area(1).IsLocked());
    EXPECT_EQ(UnlockedSlots(1), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(events, (std::vector<std::string>{"area 1", "level 01_00", "level 01_01", "level 01_02",
                                                "level 01_03"}))
        << "the area is refreshed before its levels, in one pass";
    EXPECT_TRUE(LevelAt(0, 5).IsLocked()) << "bronze everywhere does not open the gold run";

    events.clear();
    // More time left is better, so 0.01 is worse than the bronze time already kept for this level,
    // and no lock is touched.
    Complete(0, 0, 0.01f);
    EXPECT_TRUE(events.empty()) << "a worse time changes nothing";
}

TEST_F(GameDataTest, GoldRunOpensOnlyWhenSlots0To4AllCarryGold)
{
    for (int slot = 0; slot <= 4; ++slot)
    {
        Complete(0, slot, GoldTime(0, slot));
    }
    EXPECT_FALSE(LevelAt(0, 5).IsLocked()) << "gold on slots 0 to 4";

    // Start again from a store where one level is a hundredth short of gold.
    SettingsStore::Install(std::make_unique<SettingsStore>());
    // The first tree has already taken in the gold times. A second one is built on the empty
    // store, and Data(), LevelAt() and Complete() use it from here on.
    MakeGameData();
    for (int slot = 0; slot <= 4; ++slot)
    {
        // Slot 2 alone misses its limit, by 0.01, which shows that four golds out of five do not
        // open the run.
        Complete(0, slot, slot == 2 ? GoldTime(0, slot) - 0.01f : GoldTime(0, slot));
    }
    EXPECT_TRUE(LevelAt(0, 5).IsLocked()) << "slot 2 has silver only";
    int unlocked = 0;
    // Counts the gold run's own event and ignores other levels, so the 1 below means that it was
    // announced exactly once.
    Data().OnLevelUnlocked.Subscribe([&](LevelData& level) { unlocked += &level == &LevelAt(0, 5) ? 1 : 0; });
    Complete(0, 2, GoldTime(0, 2));
    EXPECT_FALSE(LevelAt(0, 5).IsLocked());
    EXPECT_EQ(unlocked, 1);
}

// Keys are level ids, area then slot. SetUp has already built a tree from the empty store, so the
// values take effect through the second MakeGameData.
TEST_F(GameDataTest, StoredProgressDecidesTheLocksAtStart)
{
    Store().SetInt("00_00", 1500);
    Store().SetInt("06_00", 100);
    Store().SetInt("06_01", 100);
    Store().SetInt("06_02", 100);
    Store().SetInt("06_03", 100);
    Store().SetInt("06_04", 100);
    MakeGameData();
    EXPECT_EQ(UnlockedSlots(0), (std::set<int>{0, 1}));
    // Areas 1 to 6 stay locked although area 6 has stored results: each area looks at the one
    // before it, not at the whole run. The same five results open the REALITY section.
    EXPECT_EQ(UnlockedAreas(), (std::set<int>{0, 7, 10, 14})) << "area 7 opens from area 6 alone";
    EXPECT_FALSE(RealitySectionLock::IsLocked());
}

TEST_F(GameDataTest, RealitySectionOpensWithOriginalArea7AndNamesArea6WhileLocked)
{
    // The text counts areas from one, so the area at index 6 is "Area Seven".
    EXPECT_EQ(RealitySectionLock::LockText(), "Finish Area Seven to unlock");
    CompleteArea(6);
    EXPECT_FALSE(RealitySectionLock::IsLocked());
    EXPECT_FALSE(Area(7).IsLocked());
}

TEST(LevelNames, SerialisationIdsAreTwoDigitAreaAndSlot)
{
    EXPECT_EQ(LevelData::MakeSerialisationId(0, 0), "00_00");
    EXPECT_EQ(LevelData::MakeSerialisationId(3, 4), "03_04");
    EXPECT_EQ(LevelData::MakeSerialisationId(16, 5), "16_05");
    // The padding is a minimum width, so larger numbers keep all their digits.
    EXPECT_EQ(LevelData::MakeSerialisationId(123, 7), "123_07") << "at least two digits";
}

// A level's number is area * 5 + slot + 1, so area 3 slot 4 is 15 + 4 + 1 = 20 and area 10 slot 0
// is 51. Slot 5 stands outside that count and takes the area's number, so area 16 has Gold Run 17.
// Boss levels are written in capitals.
TEST_F(GameDataTest, LevelsAreNumberedFivePerAreaAndGoldRunsByArea)
{
    struct Case
    {
        int area;
        int slot;
        const char* name;
        const char* id;
    };
    const Case cases[] = {
        {0, 0, "Level 1", "00_00"},    {0, 4, "LEVEL 5", "00_04"},   {3, 4, "LEVEL 20", "03_04"},
        {3, 5, "Gold Run 4", "03_05"}, {10, 0, "Level 51", "10_00"}, {16, 5, "Gold Run 17", "16_05"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LevelAt(c.area, c.slot).Name(), c.name) << c.area << "/" << c.slot;
        EXPECT_EQ(LevelAt(c.area, c.slot).SerialisationId(), c.id);
        EXPECT_EQ(LevelAt(c.area, c.slot).IsBossLevel(), c.slot == 4);
        EXPECT_EQ(LevelAt(c.area, c.slot).IsGoldBossLevel(), c.slot == 5);
    }
}

// The number in the name is the place within the section: global 11 is the second BLACK area,
// hence Zone Two, and 16 the third of REALITY.
TEST_F(GameDataTest, EnglishCallsBlackAreasZonesAndRealityAreasRealms)
{
    EXPECT_EQ(Area(0).Name(), "Area One");
    EXPECT_EQ(Area(9).Name(), "Area Ten");
    EXPECT_EQ(Area(11).Name(), "Zone Two");
    EXPECT_EQ(Area(16).Name(), "Realm Three");
}

// German from a temporary asset root (its other terms fall back to English); the shipped tables
// are restored afterwards.
class OtherLanguageTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        std::filesystem::create_directories(m_root.Path() / "TestTerms");
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before LoadTables reads it.
        std::ofstream(m_root.Path() / "TestTerms" / "Testish.terms.json")
            << R"({"language": "German", "code": "de", "terms": {"AREA": "Bereich", "TEXT_TWO": "Zwei",
                 "LEVEL": "Stufe", "GOLD_RUN": "Goldlauf"}})";
        m_savedRoots = AssetDatabase::Instance().Roots();
        std::vector<std::filesystem::path> roots = m_savedRoots;
        // The test root is added to the shipped ones rather than replacing them, because the
        // English table is still loaded from there.
        roots.push_back(m_root.Path());
        AssetDatabase::Instance().SetRoots(roots);
        const std::vector<std::string> tables = {"Localisation/English", "TestTerms/Testish"};
        ASSERT_EQ(Localization::Instance().LoadTables(tables), 2);
    }
    // The asset roots and the term tables are shared by the whole process. The roots go back
    // first, so that the folder is loaded again without the test table in reach.
    void TearDown() override
    {
        AssetDatabase::Instance().SetRoots(m_savedRoots);
        Localization::Instance().LoadFolder("Localisation");
        Localization::Instance().SetLanguage("English");
        GameDataTest::TearDown();
    }

    test::TempDir m_root;
    std::vector<std::filesystem::path> m_savedRoots;
};

TEST_F(OtherLanguageTest, ALanguageChangeRenamesEveryAreaAndLevelOnce)
{
    int areaRenames = 0;
    int levelRenames = 0;
    // These two events belong to the classes, not to one object, and outlive the test. The
    // handlers refer to local counters, so both are disconnected further down.
    Connection areas = LevelAreaData::OnAreaNameRefreshed.Subscribe([&] { ++areaRenames; });
    Connection levels = LevelData::OnLevelNameRefreshed.Subscribe([&] { ++levelRenames; });
    DebugOptions::Current().SetLanguage(DebugOptions::LanguageName::German);
    ASSERT_EQ(Localization::Instance().CurrentLanguage(), "German");
    areas.Disconnect();
    levels.Disconnect();
    EXPECT_EQ(areaRenames, 17);
    EXPECT_EQ(levelRenames, 102);
    // In English this area is Zone Two. In German it shares its name with area 1, since the
    // section's own word is dropped.
    EXPECT_EQ(Area(11).Name(), "Bereich Zwei") << "Zone is for English only";
    EXPECT_EQ(Area(1).Name(), "Bereich Zwei");
    EXPECT_EQ(LevelAt(3, 4).Name(), "STUFE 20");
    EXPECT_EQ(LevelAt(3, 5).Name(), "Goldlauf 4");
}

TEST(LevelMedals, TimeLeftAgainstTheDefaultLimits)
{
    LevelData level;
    level.Init(std::make_shared<SceneData>());
    const std::pair<float, Medal> cases[] = {
        {45.0f, Medal::Gold},    {30.0f, Medal::Gold},   {29.9f, Medal::Silver}, {20.0f, Medal::Silver},
        {19.99f, Medal::Bronze}, {10.0f, Medal::Bronze}, {9.9f, Medal::NoMedal}, {0.0f, Medal::NoMedal},
    };
    for (const auto& [time, medal] : cases)
    {
        EXPECT_EQ(level.DetermineMedalFromTimeLeft(time), medal) << time;
    }
    EXPECT_LT(Medal::Bronze, Medal::Silver) << "medals are ordered";
}

// A level given scene data but no area is open, has an empty id and index -1, and has no next
// level.
TEST_F(GameDataTest, AStandAloneLevelHasSceneDataOnly)
{
    auto scene = LevelAt(2, 1).SharedSceneData();
    LevelData level;
    level.Init(scene);
    EXPECT_EQ(level.GetSceneData(), scene.get());
    EXPECT_FALSE(level.IsLocked());
    EXPECT_EQ(level.Area(), nullptr);
    EXPECT_EQ(level.AreaIndex(), -1);
    EXPECT_EQ(level.SerialisationId(), "");
    EXPECT_EQ(GameData::SectionFromLevel(&level), SECTION::ORIGINAL);
    EXPECT_EQ(Data().NextLevel(&level), nullptr);
    // Both levels share this scene data, yet the lookup returns the one in the tree and not the
    // local one.
    EXPECT_EQ(Data().LevelDataForScene(scene).get(), &LevelAt(2, 1)) << "the tree's level of that scene";
    EXPECT_EQ(Data().LevelDataForScene(std::make_shared<SceneData>()), nullptr);
    EXPECT_EQ(Data().LevelDataForScene(nullptr), nullptr);
}

// NextLevel runs on from slot 5 to slot 0 of the following area, even into another section, while
// NextArea stops at a section's end. Locks play no part: area 1 is still closed here, yet its
// first level is returned.
TEST_F(GameDataTest, NextLevelWalksSlotsThenAreasAcrossSections)
{
    EXPECT_EQ(Data().NextLevel(&LevelAt(0, 0)).get(), &LevelAt(0, 1));
    EXPECT_EQ(Data().NextLevel(&LevelAt(0, 4)).get(), &LevelAt(0, 5));
    EXPECT_EQ(Data().NextLevel(&LevelAt(0, 5)).get(), &LevelAt(1, 0));
    EXPECT_EQ(Data().NextLevel(&LevelAt(9, 5)).get(), &LevelAt(10, 0)) << "ORIGINAL into BLACK";
    EXPECT_EQ(Data().NextLevel(&LevelAt(13, 5)).get(), &LevelAt(14, 0)) << "BLACK into REALITY";
    EXPECT_EQ(Data().NextLevel(&LevelAt(16, 5)), nullptr);
    EXPECT_EQ(Data().NextLevel(nullptr), nullptr);

    EXPECT_EQ(Data().NextArea(&Area(0)), &Area(1));
    EXPECT_EQ(Data().NextArea(&Area(9)), nullptr);
    EXPECT_EQ(Data().NextArea(&Area(10)), &Area(11));
    EXPECT_EQ(Data().NextArea(&Area(13)), nullptr);
    EXPECT_EQ(Data().NextArea(&Area(16)), nullptr);
    EXPECT_EQ(Data().NextArea(nullptr), nullptr);
}

TEST_F(GameDataTest, MostRecentlyUnlockedAreaIsTheLastOpenOneOfTheRun)
{
    EXPECT_EQ(Data().MostRecentlyUnlockedArea(SECTION::ORIGINAL), &Area(0));
    EXPECT_EQ(Data().MostRecentlyUnlockedArea(SECTION::BLACK), &Area(10));
    CompleteArea(0);
    CompleteArea(1);
    EXPECT_EQ(Data().MostRecentlyUnlockedArea(SECTION::ORIGINAL), &Area(2)) << "areas 0 to 2 open, 3 locked";
    // Each area's slots 0 to 4 open the one after it, so finishing 2 to 8 is enough to open 9; no
    // gold run is played.
    for (int area = 2; area < 9; ++area)
    {
        CompleteArea(area);
    }
    EXPECT_EQ(Data().MostRecentlyUnlockedArea(SECTION::ORIGINAL), &Area(9)) << "all ten open";
    EXPECT_EQ(Data().MostRecentlyUnlockedArea(SECTION::REALITY), &Area(14));
}

TEST_F(GameDataTest, CountsTheMedalsOfCompletedLevelsOnly)
{
    Complete(0, 0, GoldTime(0, 0));
    // A time above the gold limit is gold too, which makes two with the exact one before it.
    Complete(0, 1, GoldTime(0, 1) + 1.0f);
    Complete(0, 2, SilverTime(0, 2));
    Complete(5, 3, BronzeTime(5, 3));
    Complete(5, 4, BronzeTime(5, 4) - 0.01f);
    // Starting at -1 shows that each count is really written, as a true count cannot be negative.
    int gold = -1, silver = -1, bronze = -1, noMedal = -1;
    Data().CountPlayerMedals(gold, silver, bronze, noMedal);
    EXPECT_EQ(gold, 2);
    EXPECT_EQ(silver, 1);
    EXPECT_EQ(bronze, 1);
    // The 97 levels never played are left out; counting them as well would give 98.
    EXPECT_EQ(noMedal, 1) << "completed below the bronze limit";
}

TEST_F(GameDataTest, ResetDeletesEverythingAndRelocksWithEveryLevelsResetEvent)
{
    CompleteArea(0);
    CompleteArea(6);
    // Moves the tutorial on and stores a volume, so the reset is tested on more than level
    // results.
    Data().GetTutorialData()->MoveToNextTutorial();
    Store().SetFloat("MusicVolume", 0.5f);
    ASSERT_FALSE(Area(1).IsLocked());

    int levelResets = 0;
    // Declared after the counter, so the connections are dropped before the variable their
    // handlers write to.
    std::vector<ScopedConnection> connections;
    for (const auto& area : Data().Areas())
    {
        for (LevelData* level : area->Levels())
        {
            connections.emplace_back(level->OnReset.Subscribe([&] { ++levelResets; }));
        }
    }
    Data().Reset();
    EXPECT_EQ(levelResets, 102);
    EXPECT_FALSE(Store().HasKey("00_00"));
    EXPECT_FALSE(Store().HasKey("MusicVolume"));
    EXPECT_FALSE(Store().HasKey("NextTutorial"));
    EXPECT_EQ(Data().GetTutorialData()->NextTutorial(), TutorialData::Type::RedButton);
    EXPECT_EQ(UnlockedAreas(), (std::set<int>{0, 10, 14}));
    EXPECT_EQ(UnlockedSlots(0), (std::set<int>{0}));
    EXPECT_TRUE(RealitySectionLock::IsLocked());
    // Starts at gold so that NoMedal below proves the call sets the medal even when it returns
    // false.
    Medal medal = Medal::Gold;
    EXPECT_FALSE(Data().GetPlayerProgress()->CurrentMedalForLevel(LevelAt(0, 0), medal));
    EXPECT_EQ(medal, Medal::NoMedal);
}

} // namespace
} // namespace tw
