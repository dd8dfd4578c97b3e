// The level intro in the booted game: shown for the chosen level, it loads the level's scene
// behind its load image, reveals it, and start hands over to the level's countdown and the HUD;
// back leaves for the level select (the scene still loads); start and back are single-shot.
#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "data/SceneData.h"
#include "game/GameController.h"
#include "game/SRScenes.h"
#include "level/Level.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/i18n/Localization.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"
#include "ui/screens/HUDScreen.h"
#include "ui/screens/InteractiveElementButton.h"
#include "ui/screens/LevelIntroScreen.h"
#include "ui/screens/PauseScreen.h"
#include "util/SceneObjectExtension.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string_view>

namespace tw
{
namespace
{

using ScreenType = UIController::ScreenType;

class LevelIntroTest : public ::testing::Test
{
protected:
    // The world must know the scene names before the GameController exists, because the intro
    // later loads a level's scene. Statics and settings are replaced first, so each test begins as
    // on a first launch, which is also why the tutorial appears in the first test.
    void SetUp() override
    {
        GameController::ResetStatics();
        PauseScreen::ResetStatics();
        SettingsStore::Install(std::make_unique<SettingsStore>());
        std::vector<std::string> scenes;
        for (const auto& entry : SRScenes::Entries())
        {
            scenes.emplace_back(entry.Name());
        }
        ui.world.SetSceneList(std::move(scenes));
        game = ui.world.CreateObject("GameController")->AddComponent<GameController>();
        for (int frame = 0; frame < 12 && !game->Loaded(); ++frame)
        {
            Frame();
        }
        ASSERT_TRUE(game->Loaded());
        uiController = game->GetUIController();
        ASSERT_NE(uiController, nullptr);
        // Being loaded is not yet showing anything, so one more frame brings up the first screen
        // before a test asks for the intro.
        Frame(); // the first screen
        const LevelAreaData* area = game->GetGameData()->AreaData(GameData::SECTION::ORIGINAL, 0);
        ASSERT_NE(area, nullptr);
        firstLevel = area->SharedLevel(0);
        ASSERT_NE(firstLevel, nullptr);
    }
    void TearDown() override
    {
        // The objects are destroyed before the statics are reset, so nothing in the scene outlives
        // the state it was set up with.
        ui.world.DestroyAllObjects();
        GameController::ResetStatics();
        PauseScreen::ResetStatics();
    }
    void Frame() { ui.world.Step(test::UITestWorld::FRAME); }
    void Run(float seconds) { ui.Run(seconds); }
    LevelIntroScreen* Intro() const
    {
        return dynamic_cast<LevelIntroScreen*>(uiController->FindScreen(ScreenType::LevelIntro));
    }
    // The button is looked up anew at each call and the result is used unchecked, so this is only
    // for moments when Start can be found.
    Button* StartButton() const { return ui.world.Find("Start")->GetComponent<Button>(); }

    // Declared before ui, the capture is already there when the world is built and is still there
    // when the world is torn down.
    test::LogCapture log;
    test::UITestWorld ui;
    GameController* game = nullptr;
    UIController* uiController = nullptr;
    std::shared_ptr<LevelData> firstLevel;
};

// The waits follow the intro's stages: 1.05 s for the fade that leads to it, 0.6 s for its opening
// and 2.1 s for the load and the reveal. A change to one of those durations in the game has to be
// matched here.
TEST_F(LevelIntroTest, ShowsTheLevelLoadsItBehindTheLoadImageAndStartHandsOverToTheHUD)
{
    game->FadeUIAndGotoLevelIntro(firstLevel);
    // The extra 0.05 s lands just inside the opening, where the intro is already the current
    // screen but no level has been loaded yet.
    Run(1.05f);
    ASSERT_EQ(uiController->CurrentScreen(), ScreenType::LevelIntro);
    LevelIntroScreen* intro = Intro();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(ui.world.Find("Name")->GetComponent<Text>()->Value(), firstLevel->Name());
    EXPECT_EQ(ui.world.Find("LoadFade")->GetComponent<Image>()->Alpha(), 1.0f) << "the level is hidden";
    EXPECT_EQ(game->CurrentLevel(), nullptr) << "nothing loads during the opening";

    Run(0.6f);
    ASSERT_NE(game->CurrentLevel(), nullptr) << "the opening's end loads the chosen level";
    EXPECT_FALSE(game->CurrentLevel()->Running()) << "a chosen level waits for start";
    Run(2.1f);
    EXPECT_NEAR(ui.world.Find("LoadFade")->GetComponent<Image>()->Alpha(), 0.0f, 1e-4f) << "revealed";

    StartButton()->Press();
    // The second press checks that start is single-shot and mustn't begin a second handover.
    StartButton()->Press();
    EXPECT_TRUE(intro->TransitioningOut());
    Run(1.1f);
    EXPECT_EQ(uiController->CurrentScreen(), ScreenType::HUD) << "the countdown brings up the HUD";
    // This covers the 3 s countdown with a little to spare, so the next checks fall just after its
    // end.
    Run(3.1f);
    // A first launch: the countdown's end asks for RED in the tutorial over the HUD.
    auto* hud = dynamic_cast<HUDScreen*>(uiController->FindScreen(ScreenType::HUD));
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(game->CurrentLevel()->Running()) << "the tutorial waits for its press";
    EXPECT_FALSE(hud->CanExit()) << "no pause or restart during a tutorial";
    auto* red = ui.world.Find("Red")->GetComponent<InteractiveElementButton>();
    // The press goes straight to the button's methods, down and then up, so RED isn't left held
    // when play starts.
    red->OnDown();
    red->OnUp();
    Run(3.1f); // a tutorial shows for 85 % of its 3 s at least, then fades out
    EXPECT_TRUE(game->CurrentLevel()->Running()) << "the press closes the tutorial and play starts";
    EXPECT_TRUE(hud->CanExit());

    // Pause, then the way back to the level select: unpaused, the level reset.
    hud->Pause();
    // A second call must leave the game paused; if Pause() worked as a toggle, the checks below
    // would find it running.
    hud->Pause();
    EXPECT_TRUE(PauseScreen::Paused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The pause screen has to come up while the time scale is 0, so this wait also proves that the
    // change of screen doesn't depend on game time.
    Run(0.6f);
    ASSERT_EQ(uiController->CurrentScreen(), ScreenType::Pause);
    ui.world.Find("Levels")->GetComponent<Button>()->Press();
    // Pause state, time scale and level are checked without a frame in between, so all three must
    // be settled by the press itself and not by the fade that follows.
    EXPECT_FALSE(PauseScreen::Paused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(game->CurrentLevel()->Running()) << "the level is reset";
    Run(1.1f);
    EXPECT_EQ(uiController->CurrentScreen(), ScreenType::LevelSelect);
    // The count covers everything since the fixture was built, so an error at any stage of the
    // journey fails here.
    EXPECT_EQ(log.Errors(), 0);
}

// Back is pressed before the opening ends, which is before the load would begin. The level must
// still be loaded afterwards, but not running.
TEST_F(LevelIntroTest, BackDuringTheOpeningLeavesForTheLevelSelectAndTheSceneStillLoads)
{
    game->FadeUIAndGotoLevelIntro(firstLevel);
    Run(1.05f);
    ASSERT_EQ(uiController->CurrentScreen(), ScreenType::LevelIntro);
    LevelIntroScreen* intro = Intro();
    EXPECT_TRUE(intro->HandleBackPressed());
    // Start comes after back in the same frame. Had it been taken as well, the HUD would come up
    // instead of the level select.
    StartButton()->Press();
    EXPECT_TRUE(intro->TransitioningOut()) << "back taken; start is ignored";
    Run(1.2f);
    EXPECT_EQ(uiController->CurrentScreen(), ScreenType::LevelSelect);
    EXPECT_NE(game->CurrentLevel(), nullptr) << "the level's scene was loaded all the same";
    EXPECT_FALSE(game->CurrentLevel()->Running());
}

// Once the intro has come in, its controls and the level's name box lie apart on every screen
// shape (the circle tucks behind the name box by design); the AR toggle counts where it would
// show, whether or not this machine offers AR.
TEST_F(LevelIntroTest, TheIntrosControlsAndItsNameBoxNeverOverlapAtAnySize)
{
    struct Size
    {
        int width, height;
    };
    game->FadeUIAndGotoLevelIntro(firstLevel);
    // These are the three waits of the first test added together, 3.75 s, so the parts are
    // measured where they come to rest.
    Run(1.05f + 0.6f + 2.1f);
    ASSERT_EQ(uiController->CurrentScreen(), ScreenType::LevelIntro);
    GameObject& intro = Intro()->GetGameObject();
    const char* parts[] = {"Start", "ARMode", "TextBox", "Back", "Circle"};
    for (const Size size : {Size{844, 390}, Size{390, 844}, Size{1024, 768}, Size{1280, 720}})
    {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Screen::SetSize(size.width, size.height);
        // The layout gets a few frames to follow the new size before anything is measured.
        Run(0.1f);
        for (size_t i = 0; i < std::size(parts); ++i)
        {
            // Starting at i + 1 takes each pair once: five parts give ten pairs, and nine remain
            // after the exception.
            for (size_t j = i + 1; j < std::size(parts); ++j)
            {
                // One order is enough for this check, because TextBox stands before Circle in the
                // list and so is always the first of the two.
                if (std::string_view(parts[i]) == "TextBox" && std::string_view(parts[j]) == "Circle")
                {
                    continue;
                }
                // The lookup takes in inactive objects, which is what lets the AR toggle be
                // measured while it is hidden.
                const GameObject* a = SceneObjectExtension::FindChild(intro, parts[i], true);
                const GameObject* b = SceneObjectExtension::FindChild(intro, parts[j], true);
                ASSERT_TRUE(a && b) << parts[i] << ", " << parts[j];
                EXPECT_FALSE(a->GetComponent<RectTransform>()->WorldRect().Overlaps(
                    b->GetComponent<RectTransform>()->WorldRect()))
                    << parts[i] << " overlaps " << parts[j];
            }
        }
    }
    // The screen size is shared by all tests, so the default is put back.
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

// A level whose scene holds nothing yet (an area still being built): no start is offered, the
// intro says why, and back still leads out.
TEST_F(LevelIntroTest, ASceneWithoutALevelOffersNoStartAndSaysSo)
{
    // The search below reads the scene files from disk itself, so it needs the path to the assets.
    const char* assets = std::getenv("TUMBLEWORKS_ASSETS");
    ASSERT_NE(assets, nullptr);
    std::shared_ptr<LevelData> unbuilt;
    // Each of the three loops also tests for unbuilt, so the whole search stops at the first level
    // that qualifies.
    for (int s = 0; s < static_cast<int>(GameData::SECTION::NUM_SECTIONS) && !unbuilt; ++s)
    {
        const auto section = static_cast<GameData::SECTION>(s);
        for (int a = 0; a < GameData::NumAreasInSection(section) && !unbuilt; ++a)
        {
            const LevelAreaData* area = game->GetGameData()->AreaData(section, a);
            for (int slot = 0; area && slot < LevelAreaData::NUM_LEVELS_PER_AREA && !unbuilt; ++slot)
            {
                std::shared_ptr<LevelData> level = area->SharedLevel(slot);
                const SceneData* scene = level ? level->GetSceneData() : nullptr;
                // A slot without a level, or a level without scene data, has no scene file to look
                // at and is passed over.
                if (!scene)
                {
                    continue;
                }
                std::ifstream file(std::filesystem::path(assets) / "Scenes" /
                                   (scene->Scene().Name + ".scene.json"));
                const std::string text{std::istreambuf_iterator<char>(file),
                                       std::istreambuf_iterator<char>()};
                // The quotes are part of the search text, so only the complete JSON string "Level"
                // counts, and a longer name that merely begins with it doesn't.
                if (text.find("\"Level\"") == std::string::npos)
                {
                    unbuilt = level;
                }
            }
        }
    }
    // This case depends on the shipped content, so when no such level is left the test is skipped
    // and doesn't fail.
    if (!unbuilt)
    {
        GTEST_SKIP() << "every shipped level is built";
    }
    game->FadeUIAndGotoLevelIntro(unbuilt);
    Run(1.05f);
    GameObject& start = StartButton()->GetGameObject(); // found while it is still shown
    Run(0.6f + 2.1f);
    ASSERT_EQ(uiController->CurrentScreen(), ScreenType::LevelIntro);
    EXPECT_EQ(game->CurrentLevel(), nullptr);
    EXPECT_FALSE(start.ActiveInHierarchy()) << "no start without a level";
    // The expected text goes through the same translation as the screen, so the check holds in
    // whatever language is active.
    EXPECT_EQ(ui.world.Find("NickName")->GetComponent<Text>()->Value(),
              Localization::Instance().Translate(LevelIntroScreen::LEVEL_NOT_READY_TERM))
        << "in the nickname's place";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "holds no level yet")) << "one line names the scene";
    EXPECT_TRUE(Intro()->HandleBackPressed());
    Run(1.2f);
    EXPECT_EQ(uiController->CurrentScreen(), ScreenType::LevelSelect);
}

} // namespace
} // namespace tw
