/*
 * Checks what a won level leaves behind and what faulty content does. The first test boots a game
 * controller frame by frame, hands it a level and follows the win through the completion event to
 * the stored time and the unlocked next level. The others write small JSON assets into a temporary
 * root, load them through the asset database and expect logged errors while the content still
 * loads. Both fixtures change static state, so each puts it back in TearDown.
 */
#include "DataTestSupport.h"
#include "data/RealitySectionLock.h"
#include "data/TutorialData.h"
#include "game/GameController.h"
#include "level/Level.h"
#include "platform/core/Time.h"
#include "platform/scene/AssetDatabase.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using test::DataTest;

constexpr float FRAME = 1.0f / 60.0f;

// The game controller boots (creating the game data in its third phase); a level of the tree is
// chosen and played by a level component with no goals, so it succeeds on its first running frame.
class LevelEndTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The controller's statics outlive a test, so they are reset on both sides of it and no
        // test starts with another's controller state.
        GameController::ResetStatics();
    }
    void TearDown() override
    {
        GameController::ResetStatics();
        Time::SetTimeScale(1.0f);
        DataTest::TearDown();
    }
    void Run(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest whole frame: 0.1 s is about 6 frames,
        // 6.5 is cut to 6, and a quotient of 5.9999 would still give 6.
        for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5f); i < n; ++i)
        {
            world.Step(FRAME);
        }
    }
};

TEST_F(LevelEndTest, AWonLevelStoresItsBestTimeAndOpensTheNextLevel)
{
    // Every tutorial done, so the first level plays straight after its countdown.
    Store().SetString(TutorialData::TUTORIAL_DATA_KEY, "AllTutorialsComplete");
    GameController* controller = world.CreateObject("GameController")->AddComponent<GameController>();
    // The frame limit turns a boot that never creates the game data into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 20 && controller->GetGameData() == nullptr; ++i)
    {
        world.Step(FRAME);
    }
    GameData* gameData = controller->GetGameData();
    ASSERT_NE(gameData, nullptr) << "boot creates the game data";
    std::vector<std::string> unlocked;
    gameData->OnLevelUnlocked.Subscribe([&](LevelData& level)
                                        { unlocked.push_back(level.SerialisationId()); });
    // No completion can report this negative value and pass the check below, so a time above zero
    // means the event was raised.
    float completedWith = -1.0f;
    gameData->GetPlayerProgress()->OnLevelHasBeenCompleted.Subscribe([&](LevelData&, float timeLeft)
                                                                     { completedWith = timeLeft; });

    const std::shared_ptr<LevelData> first = gameData->Areas()[0]->SharedLevel(0);
    // The level is chosen before the Level component exists, because the component takes its data
    // from the controller's choice by the end of its first frame.
    controller->SetLevel(first);
    Level* level = world.CreateObject("Level")->AddComponent<Level>();
    world.Step(FRAME);
    ASSERT_EQ(level->Data(), first.get());
    level->StartCountdown();
    // The extra 0.1 s gives about six frames after the countdown, enough for the first running
    // frame to end the level.
    Run(Level::COUNT_DOWN_TIME + 0.1f);

    ASSERT_GT(completedWith, 0.0f) << "the level end reached the progress";
    // The time left depends on the frame in which the level ended, so the expected number is
    // derived from the event's value instead of being written out.
    EXPECT_EQ(Store().GetInt("00_00"), PlayerProgress::ConvertTimeToSerialisedTime(completedWith));
    EXPECT_EQ(unlocked, (std::vector<std::string>{"00_01"}));
    EXPECT_FALSE(gameData->Areas()[0]->Levels()[1]->IsLocked());
}

// Content with mistakes, from a temporary asset root.
class ContentErrorTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        m_savedRoots = AssetDatabase::Instance().Roots();
        // The temporary root is added after the usual ones, so the normal content stays loadable
        // and MakeGameData still works in these tests.
        auto roots = m_savedRoots;
        roots.push_back(m_root.Path());
        AssetDatabase::Instance().SetRoots(roots);
    }
    void TearDown() override
    {
        AssetDatabase::Instance().SetRoots(m_savedRoots);
        DataTest::TearDown();
    }
    void Write(const std::string& path, const std::string& text)
    {
        // Callers pass the asset path without its suffix, in the same form that Load takes; the
        // suffix is added here.
        const auto file = m_root.Path() / (path + ".asset.json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    test::TempDir m_root;
    std::vector<std::filesystem::path> m_savedRoots;
};

TEST_F(ContentErrorTest, AnAreaWithMissingLevelsIsLoggedAndTheRestStillPlays)
{
    Write("BadContent/Scene1", R"({"type": "SceneData", "fields": {"m_scene": {"Name": "L01_01"}}})");
    Write("BadContent/Level1", R"({"type": "LevelData", "fields": {"m_sceneData": "BadContent/Scene1"}})");
    Write("BadContent/Area", R"({"type": "LevelAreaData", "fields": {"m_levels": ["BadContent/Level1",
                                   "BadContent/NoSuchLevel"]}})");
    test::LogCapture log;
    auto area = AssetDatabase::Instance().Load<LevelAreaData>("BadContent/Area");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "BadContent/Area.asset.json: m_levels lists 2 levels, an area has 6"));
    // The missing level keeps its place as a null entry, so list positions still match slots and
    // code walking the list must allow for null.
    ASSERT_EQ(area->Levels().size(), 2u);
    EXPECT_EQ(area->Levels()[1], nullptr);

    GameData& gameData = MakeGameData();
    // Errors from loading the area are dropped here, so the next check sees only what BuildTree
    // logs.
    log.Clear();
    // This replaces the full tree from MakeGameData. The null area is left out and not counted,
    // hence 1 area in the message.
    gameData.BuildTree({area, nullptr});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameData: the content has 1 areas, the game expects 17"));
    ASSERT_EQ(gameData.Areas().size(), 1u);
    LevelData& level = *area->Levels()[0];
    EXPECT_FALSE(level.IsLocked());
    EXPECT_EQ(level.Name(), "Level 1");
    EXPECT_EQ(gameData.AreaData(GameData::SECTION::BLACK, 0), nullptr);
    EXPECT_EQ(gameData.MostRecentlyUnlockedArea(GameData::SECTION::BLACK), nullptr);
    EXPECT_EQ(gameData.MostRecentlyUnlockedArea(GameData::SECTION::ORIGINAL), area.get())
        << "the scan is cut to the areas that exist";
    // The next slot holds the missing level and no area follows, so there is nothing to move on
    // to.
    EXPECT_EQ(gameData.NextLevel(&level), nullptr);
    EXPECT_TRUE(RealitySectionLock::IsLocked(gameData)) << "no area 7: the section stays locked";
}

TEST_F(ContentErrorTest, SceneDataWithUnreachableOrUnorderedLimitsIsLogged)
{
    struct Case
    {
        const char* fields;
        bool error;
    };
    // Limits left out of a row keep SceneData's own values. The first row shows that those pass,
    // the next three change one limit each, and the last has no scene.
    const Case cases[] = {
        {R"("m_scene": {"Name": "A"})", false},
        {R"("m_scene": {"Name": "A"}, "m_timeLimit": 20)", true},
        {R"("m_scene": {"Name": "A"}, "m_silverTimeLimit": 31)", true},
        {R"("m_scene": {"Name": "A"}, "m_bronzeTimeLimit": 0)", true},
        {R"("m_timeLimit": 60)", true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own path, Limits0 to Limits4, so none can be answered with an asset
        // loaded for an earlier one.
        const std::string path = "BadContent/Limits" + std::to_string(n++);
        Write(path, std::string(R"({"type": "SceneData", "fields": {)") + c.fields + "}}");
        test::LogCapture log;
        EXPECT_NE(AssetDatabase::Instance().Load<SceneData>(path), nullptr) << "kept and played";
        EXPECT_EQ(log.Errors() > 0, c.error) << c.fields;
        EXPECT_EQ(log.Contains(LogLevel::Error, path + ".asset.json: "), c.error) << "names the file";
    }
}

} // namespace
} // namespace tw
