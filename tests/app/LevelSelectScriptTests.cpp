// The way from the splash to a level's intro, driven by UI scripts as a player's clicks would:
// splash, section select, ORIGINAL, the level select; a locked level does nothing, the back
// action returns to the section select, and the first level leads to its intro. In the booted
// game with its shipped content and a first launch's progress.
#include "app/UIScriptRunner.h"
#include "data/LevelData.h"
#include "data/SceneData.h"
#include "ui/screens/LevelSelectWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// Stops before the slash, so a test adds "/Level1" or "/Level2" to reach a level's button.
constexpr const char* PAGE = "SafeArea/LevelSelectScreen/PopupRoot/TransitionRoot/Pages/ScrollRoot/Area";

// Holds one booted world per test and plays scripts against it. A second RunScript in the same
// test carries on from the screen where the first one ended.
class LevelSelectScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w.game = w.ui.world.CreateObject("GameController")->AddComponent<GameController>();
    }
    // The world keeps a plain pointer to the runner. Members are destroyed in reverse order, so
    // m_runner would go before w and leave that pointer dangling unless it is taken out here.
    void TearDown() override { Detach(); }

    // Runs a script to its end (at most `seconds` of frames); returns its last line. The first
    // script waits for the boot, later ones start at once.
    std::string RunScript(const std::string& text, float seconds = 40.0f)
    {
        Detach();
        UIScriptRunner::Ready ready;
        // The count is 0 on the first call, so ready stays empty and the runner uses its own wait
        // for the boot. From the second call on, the lambda answers true at once.
        if (m_scripts++ > 0)
        {
            ready = [](World&)
            {
                return true;
            };
        }
        m_runner = std::make_unique<UIScriptRunner>(
            UIScript::Parse(text), w.ui.input, [this](std::string_view line) { output.emplace_back(line); },
            nullptr, ready);
        // The UI system is taken out and put back so that on each call the runner is added before
        // it.
        w.ui.world.RemoveSystem(&w.ui.ui);
        w.ui.world.AddSystem(m_runner.get());
        w.ui.world.AddSystem(&w.ui.ui);
        // The limit counts simulated time in fixed frames, not real seconds. A script that runs
        // out of it ends without its "ok" line, and the caller's comparison fails.
        for (float t = 0.0f; t < seconds && !m_runner->Finished(); t += test::LevelSelectWorld::FRAME)
        {
            w.ui.world.Step(test::LevelSelectWorld::FRAME);
        }
        // output is not cleared between scripts, so it holds the lines of all scripts run so far
        // in the test.
        return output.empty() ? std::string() : output.back();
    }
    // Removes the runner from the world before destroying it, in that order, so the world never
    // steps a dead system. Does nothing when no runner is attached.
    void Detach()
    {
        if (m_runner)
        {
            w.ui.world.RemoveSystem(m_runner.get());
            m_runner.reset();
        }
    }
    UIController::ScreenType Current() const { return w.Controller()->CurrentScreen(); }

    test::LevelSelectWorld w;
    std::vector<std::string> output;

private:
    std::unique_ptr<UIScriptRunner> m_runner;
    int m_scripts = 0;
};

TEST_F(LevelSelectScript, FromTheSplashToTheFirstLevelsIntroPastALockedLevelAndTheBackAction)
{
    // The last wait gives a screen change wrongly started by the click on Level2 time to show up
    // in the checks below.
    ASSERT_EQ(RunScript("wait-screen CompanySplash 10\n"
                        "click SafeArea/CompanySplashScreen/Background\n"
                        "wait-screen SectionSelect 10\n"
                        "wait 1.2\n"
                        "click-text ORIGINAL\n"
                        "wait-screen LevelSelect 5\n"
                        "wait 1.5\n"
                        "expect-text SafeArea/LevelSelectScreen/PopupRoot/AreaTitle \"Area One\"\n"
                        "expect-text " +
                        std::string(PAGE) +
                        "/Level1 \"Level 1\"\n"
                        "click " +
                        PAGE +
                        "/Level2\n"
                        "wait 1.5\n"),
              "ui-script ok 11 steps");
    EXPECT_EQ(Current(), UIController::ScreenType::LevelSelect) << "a locked level leads nowhere";
    EXPECT_EQ(w.game->CurrentLevelData(), nullptr);
    EXPECT_FALSE(w.Controller()->FadeRunning());

    // Starts on the level select, where the first script stopped, so there is no splash to pass.
    ASSERT_EQ(RunScript("key Escape\n"
                        "wait-screen SectionSelect 3\n"
                        "wait 1.2\n"
                        "click-text ORIGINAL\n"
                        "wait-screen LevelSelect 5\n"
                        "wait 1.2\n"
                        "click " +
                        std::string(PAGE) +
                        "/Level1\n"
                        "wait-screen LevelIntro 5\n"),
              "ui-script ok 8 steps");
    EXPECT_EQ(Current(), UIController::ScreenType::LevelIntro);
    const LevelData* chosen = w.game->CurrentLevelData();
    // Both pointers are asserted before the lines below follow them.
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(chosen->GetSceneData(), nullptr);
    // The same level goes by two names: its scene counts from one, its serialisation id from zero.
    EXPECT_EQ(chosen->GetSceneData()->Scene().Name, "L01_01");
    EXPECT_EQ(chosen->SerialisationId(), "00_00");
}

TEST_F(LevelSelectScript, TheMenuColumnSwitchesToBlackAndComesBackWhenThePagesRest)
{
    // Each test gets a fresh fixture, so this one has to start from the splash again. The title
    // must change from "Area One" to "Zone One", which shows that the pages changed along with the
    // section.
    ASSERT_EQ(RunScript("wait-screen CompanySplash 10\n"
                        "click SafeArea/CompanySplashScreen/Background\n"
                        "wait-screen SectionSelect 10\n"
                        "wait 1.2\n"
                        "click-text ORIGINAL\n"
                        "wait-screen LevelSelect 5\n"
                        "wait 2\n"
                        "click SafeArea/LevelSelectScreen/PopupRoot/MenuButtons/Black\n"
                        "wait 4\n"
                        "expect-text SafeArea/LevelSelectScreen/PopupRoot/AreaTitle \"Zone One\"\n"),
              "ui-script ok 10 steps");
    EXPECT_EQ(w.Screen()->Section(), GameData::SECTION::BLACK);
    // The title's text can be right while it is still faded out, so its alpha is checked
    // separately after the four-second wait.
    EXPECT_FLOAT_EQ(w.Screen()->AreaTitle()->Alpha(), 1.0f) << "the title is back";
}

} // namespace
} // namespace tw
