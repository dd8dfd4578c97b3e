/*
 * Boots the game controller in a small world and checks its loading sequence, its two ways of
 * coming into being and its language test. A controller placed in the world by hand stands for the
 * boot scene's and goes on to show the first screen; one created by asking for the instance loads
 * too but shows none. Loading advances as the world is stepped, so the tests run frames and watch
 * the phase. The fixture prepares the types, settings store and scene loader that the controller
 * relies on.
 */
#include "data/GameData.h"
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "platform/i18n/Localization.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "support/GameStateGuard.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace tw
{
namespace
{

constexpr float FRAME = 1.0f / 60.0f;

class GameControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameTypes();
        // A new store for each test, so settings written by one do not reach the next.
        SettingsStore::Install(std::make_unique<SettingsStore>());
        SceneLoader::Install(m_world);
    }

    // Members are destroyed in reverse order, so the guard, declared first, outlives the world and
    // the systems. The systems are built from the world and must stay below it.
    test::GameStateGuard m_globalState;
    World m_world;
    GameSystems m_systems = GameWorldBuilder(m_world).Build();
};

TEST_F(GameControllerTest, BootsOnePhasePerFrameAfterTheServicesAnswer)
{
    // Added before anything asks for the instance; otherwise that call would create a controller
    // of its own.
    auto* controller = m_world.CreateObject("GameController")->AddComponent<GameController>();
    EXPECT_EQ(GameController::Instance(), controller) << "the boot scene's controller is the instance";
    EXPECT_FALSE(GameController::CreatedOnDemand());
    std::vector<int> phases;
    for (int frame = 0; frame < 12 && !controller->Loaded(); ++frame)
    {
        m_world.Step(FRAME);
        // Only changes are recorded, so frames spent waiting in a phase collapse: 0, 0, 1, 2 is
        // kept as 0, 1, 2. A skipped phase would leave a gap and a step back would add an entry.
        if (phases.empty() || phases.back() != controller->LoadPhase())
        {
            phases.push_back(controller->LoadPhase());
        }
    }
    ASSERT_TRUE(controller->Loaded());
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "every phase is seen, in order";
    EXPECT_NE(controller->GetGameData(), nullptr);
    EXPECT_NE(controller->GetBallController(), nullptr);
    EXPECT_NE(controller->GetInteractiveElementController(), nullptr);
    EXPECT_NE(controller->GetContinueController(), nullptr);
    EXPECT_TRUE(controller->GetGameObject().GetTransform().Parent() == nullptr);
    m_world.Step(FRAME);
    EXPECT_TRUE(controller->ShownFirstScreen()) << "a controller from the boot scene shows the first screen";
}

TEST_F(GameControllerTest, CreatedOnDemandItNeverShowsAFirstScreen)
{
    GameController* controller = GameController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetGameObject().Name(), "GameController");
    EXPECT_TRUE(GameController::CreatedOnDemand());
    // Runs all 12 frames without stopping at the end of loading, which leaves time for a first
    // screen to appear if one were coming.
    for (int frame = 0; frame < 12; ++frame)
    {
        m_world.Step(FRAME);
    }
    EXPECT_TRUE(controller->Loaded());
    EXPECT_FALSE(controller->ShownFirstScreen());
}

TEST_F(GameControllerTest, InstanceIsNullOnceTheApplicationQuits)
{
    GameController* controller = GameController::Instance();
    m_world.Step(FRAME);
    // The quit has to come before the object is destroyed: with the controller gone, the next
    // request for the instance would otherwise create a new one.
    m_world.SendApplicationQuit();
    Object::Destroy(&controller->GetGameObject());
    m_world.Step(FRAME);
    EXPECT_EQ(GameController::Instance(), nullptr) << "nothing is created during shutdown";
}

TEST_F(GameControllerTest, EnglishIsRecognisedByNameOrCode)
{
    Localization::Instance().LoadFolder("Localisation");
    GameController* controller = GameController::Instance();
    EXPECT_TRUE(controller->GameLanguageIsEnglish()) << "the shipped language is English";
    ASSERT_TRUE(Localization::Instance().SetLanguage("de"));
    EXPECT_FALSE(controller->GameLanguageIsEnglish()) << "German, de";

    // Tables of a temporary root: a name with the word in either case, or only the code.
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Terms");
    const struct
    {
        std::string file, json;
        bool english;
    } cases[] = {
        {"Brit", R"({"language": "British", "code": "en-GB", "terms": {}})", true},
        {"Old", R"({"language": "Old english", "code": "ang", "terms": {}})", true},
        {"Pirate", R"j({"language": "English (Pirate)", "code": "xp", "terms": {}})j", true},
        {"Deutsch", R"({"language": "Deutsch", "code": "de", "terms": {}})", false},
        {"Eng", R"({"language": "Eng", "code": "xe", "terms": {}})", false},
    };
    // The asset roots and the language are global, so both are put back after the loop for later
    // tests.
    const std::vector<std::filesystem::path> savedRoots = AssetDatabase::Instance().Roots();
    AssetDatabase::Instance().SetRoots({dir.Path()});
    for (const auto& c : cases)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the table is loaded.
        std::ofstream(dir.Path() / "Terms" / (c.file + ".terms.json")) << c.json;
        const std::vector<std::string> paths = {"Terms/" + c.file};
        ASSERT_EQ(Localization::Instance().LoadTables(paths), 1);
        EXPECT_EQ(controller->GameLanguageIsEnglish(), c.english) << c.json;
    }
    AssetDatabase::Instance().SetRoots(savedRoots);
    Localization::Instance().LoadFolder("Localisation");
    Localization::Instance().SetLanguage("English");
}

} // namespace
} // namespace tw
