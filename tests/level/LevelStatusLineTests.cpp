// The level's on-screen status line: added by the level, formatted from its time left and balls
// to go, drawn once per rendered frame of its own world through the render system's overlay.
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "level/Level.h"
#include "level/LevelStatusLine.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace tw
{
namespace
{

constexpr float FRAME = 1.0f / 60.0f;

// Sets up a world with physics and the scene loader, plus a temporary asset root holding the one
// SceneData asset that MakeLevel() refers to. The game controller's statics are reset before and
// after, so no controller from another test takes part.
class LevelStatusLineTest : public ::testing::Test
{
protected:
    LevelStatusLineTest()
    {
        RegisterGameTypes();
        GameController::ResetStatics();
        m_world.MakeCurrent();
        SceneLoader::Install(m_world);
        m_savedRoots = AssetDatabase::Instance().Roots();
        auto roots = m_savedRoots;
        roots.push_back(m_dir.Path());
        AssetDatabase::Instance().SetRoots(roots);
        AssetDatabase::Instance().Clear();
        // The level names this asset as "Test/Status", its path below the root without the
        // extension. Its limit of 45 seconds is the time the first status text must show.
        const auto file = m_dir.Path() / "Test/Status.asset.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file)
            << R"({"type": "SceneData", "fields": {"m_scene": {"Name": "Status"}, "m_timeLimit": 45,
            "m_goldTimeLimit": 30, "m_silverTimeLimit": 20, "m_bronzeTimeLimit": 10}})";
    }
    // The world is emptied first, while the physics system still exists: m_physics is declared
    // after m_world and so is destroyed before it. Roots, statics and time scale are shared by the
    // process and must be put back for the next test.
    ~LevelStatusLineTest() override
    {
        m_world.DestroyAllObjects();
        AssetDatabase::Instance().SetRoots(m_savedRoots);
        AssetDatabase::Instance().Clear();
        GameController::ResetStatics();
        Time::SetTimeScale(1.0f);
    }

    // A stand-alone level with two goals of capacities 3 and 2.
    Level* MakeLevel()
    {
        // The references 10 and 20 name the goal objects among the level's children. Their
        // capacities add up to the 5 balls to go that the tests expect.
        SceneLoader::BuildObjects(m_world, nlohmann::json::parse(R"({"objects": [{"name": "Level",
            "components": [{"type": "Level", "fields": {"m_sceneData": "Test/Status",
                "m_ballGoalDatas": [{"m_ballGoal": {"ref": 10}, "m_capacity": 3},
                                    {"m_ballGoal": {"ref": 20}, "m_capacity": 2}]}}],
            "children": [
                {"id": 10, "template": "Templates/Elements/BallGoal", "position": [-3, 0, 0]},
                {"id": 20, "template": "Templates/Elements/BallGoal", "position": [3, 0, 0]}]}]})"),
                                  "test");
        return m_world.FindFirstObjectOfType<Level>();
    }
    void Run(float seconds)
    {
        // Rounds to the nearest whole frame, so Run(FRAME) is exactly one step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i)
        {
            m_world.Step(FRAME);
        }
    }

    test::TempDir m_dir;
    std::vector<std::filesystem::path> m_savedRoots;
    World m_world;
    PhysicsSystem m_physics{m_world};
};

TEST_F(LevelStatusLineTest, TheLevelAddsItAndItShowsTimeLeftAndBallsToGo)
{
    test::LogCapture log;
    Level* level = MakeLevel();
    ASSERT_NE(level, nullptr);
    LevelStatusLine* line = level->GetGameObject().GetComponent<LevelStatusLine>();
    ASSERT_NE(line, nullptr) << "the level adds its status line at creation";
    Run(FRAME);
    // Refreshing by hand brings the text up to date without rendering a frame.
    line->Refresh();
    EXPECT_EQ(line->Text(), "Time left 45.0   Balls to go 5");

    // Two seconds into play the clock has moved; the goals are still empty.
    Run(Level::COUNTDOWN_DELAY + Level::COUNT_DOWN_TIME + 2.0f);
    ASSERT_TRUE(level->Running());
    line->Refresh();
    const std::string text(line->Text());
    float shown = -1.0f;
    int ballsToGo = -1;
    // Reads the numbers back out of the text. A result of 2 means that both were found, so the
    // wording is checked along with the values.
    ASSERT_EQ(std::sscanf(text.c_str(), "Time left %f   Balls to go %d", &shown, &ballsToGo), 2) << text;
    // The text has one decimal, so rounding can move the shown time by up to 0.05 from the real
    // one.
    EXPECT_NEAR(shown, level->TimeLeft(), 0.05f);
    // About two of the 45 seconds have been played, so roughly 43 should be left; anything from 44
    // up would mean that the clock started late.
    EXPECT_LT(shown, 44.0f);
    EXPECT_EQ(ballsToGo, 5);
}

TEST_F(LevelStatusLineTest, DrawsItsLineOncePerFrameOfItsOwnWorld)
{
    test::LogCapture log;
    Renderer renderer(std::make_unique<NullRenderBackend>());
    ASSERT_TRUE(renderer.Font().Ready()) << "DejaVu Sans (fonts-dejavu-core) is needed for this test";
    RenderSystem renderSystem(renderer);
    Level* level = MakeLevel();
    ASSERT_NE(level, nullptr);
    Run(FRAME);

    renderSystem.Render(m_world);
    const LevelStatusLine* line = level->GetGameObject().GetComponent<LevelStatusLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(renderer.Stats().overlayTexts, 1);
    // Spaces take up width but draw no quad. "Time left 45.0   Balls to go 5", for example, has 22
    // visible characters and so needs 22 quads.
    const auto visible =
        std::count_if(line->Text().begin(), line->Text().end(), [](char c) { return c != ' '; });
    EXPECT_EQ(renderer.Stats().overlayQuads, visible) << "one glyph per visible character of the line";

    // Another world's frame does not show this level's line.
    World other;
    // The previous frame counted one text, so a count of 0 here also shows that the statistics are
    // per frame and do not add up.
    renderSystem.Render(other);
    EXPECT_EQ(renderer.Stats().overlayTexts, 0);
    m_world.MakeCurrent();

    // A disabled line draws nothing.
    level->GetGameObject().GetComponent<LevelStatusLine>()->SetEnabled(false);
    renderSystem.Render(m_world);
    EXPECT_EQ(renderer.Stats().overlayTexts, 0);
}

} // namespace
} // namespace tw
