/*
 * Tests UIScriptRunner inside the process, on a small UI built from JSON, with the world stepped
 * by hand. The harness parses a script and puts the runner into the world's frame ahead of the UI
 * system, so the script's pointer input travels through the event system to real buttons. It
 * collects each line the runner prints and counts the clicks on Pause. The tests step frames until
 * the runner is finished and compare the last line, which is either the number of steps done or
 * the failing line with its reason. Tweens stand in for popups and fades that are still moving
 * while a script runs.
 */
#include "app/UIScriptRunner.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{
namespace
{

// A HUD with a button, a hidden button, a label, and a button under a cover.
constexpr const char* UI_ROOT = R"({ "objects": [
  { "id": 1, "name": "UI",
    "components": [ { "type": "Canvas" },
      { "type": "CanvasScaler", "fields": { "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 1 } },
      { "type": "UIController" } ],
    "children": [
      { "name": "HUDScreen",
        "components": [ { "type": "RectTransform", "fields": { "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0] } } ],
        "children": [
          { "name": "Pause", "components": [
              { "type": "RectTransform", "fields": { "m_anchoredPosition": [-400, 200], "m_sizeDelta": [100, 60] } },
              { "type": "Image" }, { "type": "Button" } ],
            "children": [ { "name": "Caption", "components": [
              { "type": "RectTransform" }, { "type": "Text", "fields": { "m_text": "Pause game", "m_raycastTarget": false } } ] } ] },
          { "name": "Hidden", "active": false, "components": [
              { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Label", "components": [
              { "type": "RectTransform", "fields": { "m_anchoredPosition": [400, 200] } },
              { "type": "Text", "fields": { "m_text": "Time 0:59" } } ] },
          { "name": "Covered", "components": [
              { "type": "RectTransform", "fields": { "m_sizeDelta": [100, 60] } }, { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Cover", "components": [
              { "type": "RectTransform", "fields": { "m_sizeDelta": [200, 100] } }, { "type": "Image" } ] } ] },
      { "name": "PauseScreen", "components": [ { "type": "RectTransform" } ] },
      { "name": "FadePanel", "components": [ { "type": "Image", "fields": { "m_raycastTarget": false } } ] } ] }
]})";

// The UI above and a runner of one script, in a world whose frame runs the input, the runner and
// then the UI's system, as the game's does. The runner starts as soon as the UI exists.
class ScriptHarness
{
public:
    // The order matters: the objects are built first, because the lookups after it use them
    // straight away, and the click counter is connected before any frame can run.
    explicit ScriptHarness(const std::string& text)
    {
        SceneLoader::BuildObjects(world, nlohmann::json::parse(UI_ROOT), "test.scene.json");
        ui = world.Find("UI")->GetComponent<UIController>();
        // With the fade panel hidden, a timeout message describes a fade only in the case that
        // starts one itself.
        ui->HideFadePanel();
        m_click = world.Find("Pause")->GetComponent<Button>()->OnClick().Subscribe([this] { ++clicks; });
        // The last argument tells the runner when the UI is there. Here that is true from the
        // start, so the script begins without waiting for a scene.
        runner = std::make_unique<UIScriptRunner>(
            UIScript::Parse(text), env.input, [this](std::string_view line) { output.emplace_back(line); },
            nullptr, [](World& w) { return w.FindFirstObjectOfType<UIController>() != nullptr; });
        // The test world has already added its UI system. Taking it out and adding it again after
        // the runner makes the UI handle the runner's input within the same frame.
        world.RemoveSystem(&env.ui);
        world.AddSystem(runner.get());
        world.AddSystem(&env.ui);
    }
    // The objects go while the runner, the captured log and the connection still exist, since
    // members are destroyed only after this body.
    ~ScriptHarness() { test::UITestWorld::DestroyWithNotifications(world); }
    // The callbacks hold `this` and `world` refers into `env`, so a copy would point back at the
    // original.
    ScriptHarness(const ScriptHarness&) = delete;
    ScriptHarness& operator=(const ScriptHarness&) = delete;

    // Runs frames until the script ends (at most `seconds`); returns the last line printed.
    std::string Run(float seconds = 10.0f)
    {
        // The time limit keeps a script that never ends from hanging the test.
        for (float t = 0.0f; t < seconds && !runner->Finished(); t += FRAME)
        {
            world.Step(FRAME);
        }
        // If time runs out first, this is whatever was printed last, or nothing, so a comparison
        // with the expected closing line fails.
        return output.empty() ? std::string() : output.back();
    }

    static constexpr float FRAME = test::UITestWorld::FRAME;
    test::LogCapture log;
    test::UITestWorld env;
    // A reference into `env`, so it has to be declared after it.
    World& world = env.world;
    std::unique_ptr<UIScriptRunner> runner;
    UIController* ui = nullptr;
    std::vector<std::string> output;
    int clicks = 0;

private:
    ScopedConnection m_click;
};

TEST(UIScriptRunner, AScriptClicksThroughTheEventSystemAndReportsItsSteps)
{
    ScriptHarness h("# a player's visit\n"
                    "wait 0.25\n"
                    "click HUDScreen/Pause\n"
                    "key Escape\n"
                    "dump\n");
    // The comment line is not a step: four of the five lines count.
    EXPECT_EQ(h.Run(), "ui-script ok 4 steps");
    EXPECT_EQ(h.runner->ExitCode(), 0);
    EXPECT_EQ(h.clicks, 1) << "the button heard the click";
    ASSERT_GE(h.output.size(), 2u);
    // The closing line is the last entry and the whole dump is the single entry before it, which
    // is why at least two are required above.
    const std::string& dump = h.output[h.output.size() - 2];
    EXPECT_NE(dump.find("HUDScreen/Pause [clickable]"), std::string::npos) << dump;
    // The line break right after the text shows that nothing follows it, so the label is not
    // marked clickable.
    EXPECT_NE(dump.find("HUDScreen/Label \"Time 0:59\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("HUDScreen/Pause/Caption \"Pause game\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Hidden"), std::string::npos) << "inactive objects are left out";
}

TEST(UIScriptRunner, APressHoldsThePointerDownForItsDuration)
{
    ScriptHarness h("press HUDScreen/Pause 0.5\n");
    Button* pause = h.world.Find("Pause")->GetComponent<Button>();
    // These 15 frames cover half of the 0.5 s press, so the button must be down and no click
    // counted yet.
    for (int frame = 0; frame < 15; ++frame)
    {
        h.world.Step(ScriptHarness::FRAME);
    }
    EXPECT_TRUE(pause->IsPressed()) << "held a quarter of a second in";
    EXPECT_EQ(h.clicks, 0);
    // Run carries on from the frame the loop reached; it does not start the script again.
    EXPECT_EQ(h.Run(), "ui-script ok 1 steps");
    EXPECT_EQ(h.clicks, 1) << "released over the button: a click";
}

TEST(UIScriptRunner, AClickWaitsForItsTargetToStopMoving)
{
    // The button slides in as a popup does, a button's width and more each frame: a pointer that
    // went down at once would be left behind by the release, and the click lost.
    const auto slide = [](RectTransform* rect, float toX, float seconds)
    {
        // The tween is returned so that a case can add an easing or a delay. Only x moves; y stays
        // at 200, the height at which Pause and Label are laid out.
        return TweenService::Instance().To([rect] { return rect->AnchoredPosition().x; },
                                           [rect](float x) {
                                               rect->SetAnchoredPosition({x, 200.0f});
                                           },
                                           toX, seconds);
    };
    {
        ScriptHarness h("click HUDScreen/Pause\n");
        RectTransform* pause = h.world.Find("Pause")->GetComponent<RectTransform>();
        // Starts 700 units to the right of its usual place and is back there after 0.15 s.
        pause->SetAnchoredPosition({300.0f, 200.0f});
        slide(pause, -400.0f, 0.15f);
        EXPECT_EQ(h.Run(), "ui-script ok 1 steps");
        EXPECT_EQ(h.clicks, 1) << "clicked where the button came to rest";
    }
    {
        ScriptHarness h("click HUDScreen/Pause\n");
        RectTransform* pause = h.world.Find("Pause")->GetComponent<RectTransform>();
        // Linear, so it never slows down enough to pass for still. From -400 it covers 8800 units
        // in 60 s, about 147 a second, and after the 6 s of this run it is near x = 480, still
        // within the 1280 wide layout.
        slide(pause, 8400.0f, 60.0f).SetEase(Ease::Linear);
        // One second more than the runner's own limit, so the runner gives up before the loop here
        // does.
        EXPECT_EQ(h.Run(UIScriptRunner::SETTLE_TIMEOUT + 1.0f),
                  "ui-script failed at line 1: HUDScreen/Pause kept moving for 5 s");
        // The pointer must not have gone down on a target that never settled.
        EXPECT_FALSE(h.world.Find("Pause")->GetComponent<Button>()->IsPressed());
    }
    {
        // Held still when pressed, gone from under the pointer by the release: the click is lost,
        // and the line says so rather than passing.
        ScriptHarness h("press HUDScreen/Pause 0.4\n");
        RectTransform* pause = h.world.Find("Pause")->GetComponent<RectTransform>();
        RectTransform* label = h.world.Find("Label")->GetComponent<RectTransform>();
        // The button leaves between 0.2 s and 0.3 s, after the press has begun and before the 0.4
        // s hold is over.
        slide(pause, 2400.0f, 0.1f).SetDelay(0.2f);
        slide(label, -400.0f, 0.1f).SetDelay(0.2f); // and the label takes its place
        EXPECT_EQ(h.Run(), "ui-script failed at line 1: HUDScreen/Pause left the pointer before the release, "
                           "which landed on HUDScreen/Label");
        EXPECT_EQ(h.clicks, 0);
    }
}

TEST(UIScriptRunner, TheFirstFailingLineEndsTheRunWithItsReason)
{
    struct Case
    {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"wait 0.1\nfly away\n", "ui-script failed at line 2: unknown command 'fly'"},
        {"wait-screen HUD forever\n", "ui-script failed at line 1: bad seconds 'forever'"},
        {"wait 0.1\n\nclick HUDScreen/Nothing\n",
         "ui-script failed at line 3: no object HUDScreen/Nothing below HUDScreen"},
        {"click Menu/Play\n", "ui-script failed at line 1: no object Menu below the UI root UI"},
        {"click HUDScreen/Hidden\n", "ui-script failed at line 1: HUDScreen/Hidden is inactive"},
        {"click HUDScreen/Label\n", "ui-script failed at line 1: HUDScreen/Label is not clickable"},
        {"click HUDScreen/Covered\n",
         "ui-script failed at line 1: HUDScreen/Covered is covered at its centre by "
         "HUDScreen/Cover"},
        {"click-text Continue\n", "ui-script failed at line 1: no active clickable shows \"Continue\""},
        {"wait-screen Pause 0.5\n",
         "ui-script failed at line 1: timed out after 0.5 s waiting for the screen "
         "Pause (no screen is shown, no popup shows)"},
        {"wait 0.1\nwait-popup Settings 0.25\n",
         "ui-script failed at line 2: timed out after 0.25 s waiting for the popup Settings (the screen is "
         "HUD, "
         "no popup shows, a screen fade is under way, the fade panel is at alpha "},
        {"expect-text HUDScreen/Label 1:00\n",
         "ui-script failed at line 1: no text under HUDScreen/Label contains \"1:00\" (found \"Time 0:59\")"},
        {"expect-text HUDScreen/Covered 1:00\n",
         "ui-script failed at line 1: no text under HUDScreen/Covered contains \"1:00\" (it has no text)"},
        {"screenshot shot.png\n", "ui-script failed at line 1: screenshots need a renderer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        ScriptHarness h(c.script);
        // Only this case needs a current screen and a running fade, so that the message has both
        // to describe; the others start with no screen shown.
        if (std::string_view(c.script).find("wait-popup") != std::string_view::npos)
        {
            h.ui->ShowScreen(UIController::ScreenType::HUD);
            // The script runs for about 0.1 + 0.25 s, far less than the fade's 5 s.
            h.ui->FadeDownUI(nullptr, 5.0f); // still on its way when the wait runs out
        }
        const std::string last = h.Run();
        // Only the start is compared, because the fade case ends in an alpha value that depends on
        // the frames. A line that is too short still fails.
        EXPECT_EQ(last.substr(0, std::string(c.line).size()), c.line) << "got: " << last;
        EXPECT_TRUE(h.runner->Finished());
        EXPECT_EQ(h.runner->ExitCode(), 1);
        // A step that fails must not have clicked the button on its way.
        EXPECT_EQ(h.clicks, 0);
    }
}

// A wait ends once the game has run its length: whatever the frames' lengths, the step after it
// sees a tween of that length (the UI's fades, say) done. On a loaded machine one long frame
// must not end the wait while the game is still a frame behind it.
TEST(UIScriptRunner, AStepAfterAWaitSeesTheWholeWaitRunByTheGame)
{
    struct Case
    {
        const char* frames;
        std::vector<float> times;
    };
    // Frame lengths in seconds; the last one repeats once the list is used up. The second case
    // reaches 0.982 s after four frames, just short of the wait, and passes it with another 0.65
    // s.
    const Case cases[] = {
        {"even", {ScriptHarness::FRAME}},
        {"a long frame at the end", {0.016f, 0.016f, 0.3f, 0.65f}},
        {"long frames throughout", {0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frames);
        // The label starts as "Time 0:59", so the second step passes only if the tween below has
        // already completed.
        ScriptHarness h("wait 1\nexpect-text HUDScreen/Label 1:00\n");
        Text* label = h.world.Find("Label")->GetComponent<Text>();
        float shown = 0.0f;
        // The value is not used for anything: the tween serves as a one second timer, as long as
        // the script's wait, and its completion changes the label.
        TweenService::Instance()
            .To([&shown] { return shown; }, [&shown](float value) { shown = value; }, 1.0f, 1.0f)
            .SetUpdate(UpdateType::Real)
            .OnComplete([label] { label->SetText("Time 1:00"); });
        // At most 200 frames, so a wait that never ends fails the check below instead of hanging.
        for (size_t frame = 0; frame < 200 && !h.runner->Finished(); ++frame)
        {
            h.world.Step(c.times[std::min(frame, c.times.size() - 1)]);
        }
        EXPECT_EQ(h.output.empty() ? std::string() : h.output.back(), "ui-script ok 2 steps");
    }
}

TEST(UIScriptRunner, WaitScreenPassesOnceTheScreenIsCurrent)
{
    ScriptHarness h("wait-screen Pause 2\nwait-screen HUD 2\n");
    // No screen is shown yet, so the first wait must still be open after these frames.
    h.world.Step(ScriptHarness::FRAME);
    h.world.Step(ScriptHarness::FRAME);
    EXPECT_FALSE(h.runner->Finished());
    h.ui->ShowScreen(UIController::ScreenType::Pause);
    // The runner needs frames in which Pause is current. If HUD were shown straight away, the
    // first wait would miss Pause and time out.
    h.world.Step(ScriptHarness::FRAME);
    h.world.Step(ScriptHarness::FRAME);
    h.ui->ShowScreen(UIController::ScreenType::HUD);
    EXPECT_EQ(h.Run(), "ui-script ok 2 steps");
}

} // namespace
} // namespace tw
