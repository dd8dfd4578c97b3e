// What boot phases 3 to 5 bring up for the platform services: the rating prompt from its template
// with its texts, and the controllers the game controller hands out.
#include "device/DeviceQuality.h"
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "platform/i18n/Localization.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/BroadcastPlatform.h"
#include "platform/services/GameServicesPlatform.h"
#include "platform/services/RateBox.h"
#include "platform/services/SimulatedBroadcastPlatform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/BroadcastController.h"
#include "services/BroadcastSystem.h"
#include "services/GameServicesController.h"
#include "services/GameServicesSignIn.h"
#include "services/PrivacyController.h"
#include "services/RateBoxLocalization.h"
#include "services/RatingPromptDialog.h"
#include "services/RecordingController.h"
#include "services/VideoButtons.h"
#include "support/LogCapture.h"
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tw
{
namespace
{

constexpr float FRAME = 1.0f / 60.0f;

// Runs a real GameController through its boot in a small world. The statics, installed platforms,
// settings and language tables outlive a single test, so SetUp puts them into a known state before
// anything boots, and TearDown clears most of them again.
class ServicesBootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Scene data names component types as strings, as the panel JSON below does, so the types
        // are registered before any scene is built.
        RegisterGameTypes();
        GameController::ResetStatics();
        GameServicesSignIn::ResetForNewRun();
        GameServicesPlatform::Install(nullptr);
        // An empty store makes this a first run: whatever keys a test finds afterwards were
        // written during its own boot.
        SettingsStore::Install(std::make_unique<SettingsStore>());
        // The language has to be in place before Boot, because the rating prompt copies its texts
        // once at creation and would keep wrong ones.
        Localization::Instance().LoadFolder("Localisation");
        Localization::Instance().SetLanguage("English");
        m_world.AddSystem(&m_physics);
        SceneLoader::Install(m_world);
    }
    void TearDown() override
    {
        // The world is a fixture member and is destroyed only after TearDown, so the controller
        // object still exists while its statics are reset.
        GameController::ResetStatics();
        GameServicesPlatform::Install(nullptr);
        GameServicesSignIn::ResetForNewRun();
        SettingsStore::Install(nullptr);
    }

    // Steps the world until the controller reports itself loaded, since the boot is spread over
    // frames. The limit of 12 frames turns a boot that never finishes into a failed expectation
    // instead of an endless loop. EXPECT is used because gtest's ASSERT macros need a function
    // returning void, so the caller gets the controller even after a failure.
    GameController& Boot()
    {
        auto* controller = m_world.CreateObject("GameController")->AddComponent<GameController>();
        for (int frame = 0; frame < 12 && !controller->Loaded(); ++frame)
        {
            m_world.Step(FRAME);
        }
        EXPECT_TRUE(controller->Loaded());
        return *controller;
    }

    World m_world;
    PhysicsSystem m_physics{m_world};
};

TEST_F(ServicesBootTest, TheBootHandsOutTheServiceControllersAndSignsIn)
{
    GameController& controller = Boot();
    ASSERT_NE(controller.GetGameServices(), nullptr);
    EXPECT_NE(controller.GetRecordingController(), nullptr);
    EXPECT_NE(controller.GetBroadcastController(), nullptr);
    EXPECT_NE(controller.GetPrivacyController(), nullptr);
    EXPECT_NE(controller.GetDeviceQuality(), nullptr);
    // The service controllers are components on the game controller's own object, not on separate
    // ones.
    EXPECT_EQ(&controller.GetGameServices()->GetGameObject(), &controller.GetGameObject());
    EXPECT_TRUE(controller.GetGameServices()->SignedIn()) << "phase 5 initialises game services";
    // The store began empty, so 1 and 0 instead of the fallback -1 show that the boot wrote both
    // keys.
    EXPECT_EQ(SettingsStore::Current().GetInt(GameServicesController::GAME_CENTER_AUTH_KEY, -1), 1);
    EXPECT_EQ(SettingsStore::Current().GetInt(GameServicesController::FIRST_RUN_KEY, -1), 0);
    EXPECT_NE(
        controller.GetGameServices()->GetAchievement(GameServicesController::ACHIEVEMENT_TYPE::FIFTY_GOLDS),
        nullptr);
}

TEST_F(ServicesBootTest, TheRatingPromptTakesItsFiveTextsOnceAtCreation)
{
    Boot();
    auto* prompt = m_world.FindFirstObjectOfType<RateBox>();
    ASSERT_NE(prompt, nullptr) << "phase 3 creates the rating prompt from its template";
    EXPECT_NE(prompt->GetGameObject().GetComponent<RateBoxLocalization>(), nullptr);
    // Comparing with Translate alone would also pass if both sides held the bare key. The literal
    // texts and the check against "REVIEW_TITLE" below rule that out.
    EXPECT_EQ(prompt->Title(), Localization::Instance().Translate("REVIEW_TITLE"));
    EXPECT_EQ(prompt->Message(), Localization::Instance().Translate("REVIEW_BODY"));
    EXPECT_EQ(prompt->RateText(), "Rate it");
    EXPECT_EQ(prompt->LaterText(), "Later");
    EXPECT_EQ(prompt->RejectText(), "No, thanks");
    EXPECT_NE(prompt->Title(), "REVIEW_TITLE") << "the English table has the term";

    // Dropping the tables would change the text of a prompt that looked it up on each call. They
    // are loaded again afterwards because the Localization instance is shared.
    Localization::Instance().LoadTables({});
    EXPECT_EQ(prompt->RateText(), "Rate it") << "taken once: unloading the language changes nothing";
    Localization::Instance().LoadFolder("Localisation");

    EXPECT_EQ(prompt->GetGameObject().SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE)
        << "the prompt survives scene loads";
}

TEST_F(ServicesBootTest, TheRatingPromptIsADialogThatShowsItsTextsAndRecordsTheAnswer)
{
    GameController& controller = Boot();
    RateBox* prompt = controller.GetRatingPrompt();
    ASSERT_NE(prompt, nullptr);
    auto* dialog = prompt->GetGameObject().GetComponent<RatingPromptDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShowing());
    // A button keeps its text on a child named "Label", whereas Title and Message carry the Text
    // component themselves. The loop below therefore reads "Title" directly but reaches "Rate"
    // through its label.
    auto label = [&](const char* button)
    {
        GameObject* object = SceneObjectExtension::FindChild(prompt->GetGameObject(), button, true);
        return SceneObjectExtension::FindChild(*object, "Label", true)->GetComponent<Text>()->Value();
    };
    const struct
    {
        const char* object;
        const char* text;
    } texts[] = {{"Title", "REVIEW_TITLE"},
                 {"Message", "REVIEW_BODY"},
                 {"Rate", "RATE_RATE"},
                 {"Later", "RATE_LATER"},
                 {"NotRate", "RATE_NOTRATE"}};
    for (const auto& t : texts)
    {
        GameObject* object = SceneObjectExtension::FindChild(prompt->GetGameObject(), t.object, true);
        ASSERT_NE(object, nullptr) << t.object;
        const std::string shown = std::string(t.object) == "Title" || std::string(t.object) == "Message"
                                      ? object->GetComponent<Text>()->Value()
                                      : label(t.object);
        EXPECT_EQ(shown, Localization::Instance().Translate(t.text)) << t.object;
    }
    // The frame after the switch gives any refresh of the texts a chance to run, so an unchanged
    // label shows that there is none.
    Localization::Instance().SetLanguage("NoSuchLanguage");
    m_world.Step(FRAME);
    EXPECT_EQ(label("Rate"), "Rate it") << "taken once";
    Localization::Instance().SetLanguage("English");

    // Five events are enough for the first showing. The test does not fix the exact threshold, as
    // it never tries a smaller count.
    for (int i = 0; i < 5; ++i)
    {
        prompt->CountEvent();
    }
    ASSERT_TRUE(prompt->ShowIfConditionsMet());
    EXPECT_TRUE(dialog->IsShowing());
    // Pressing the real button covers the whole path from the button through the dialog to the
    // choice kept in RateBox. Later closes the dialog but leaves the choice at None, which is what
    // allows the second showing below.
    SceneObjectExtension::FindChild(prompt->GetGameObject(), "Later", true)->GetComponent<Button>()->Press();
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_EQ(prompt->CurrentChoice(), RateBox::Choice::None) << "later asks again after more events";

    for (int i = 0; i < 10; ++i)
    {
        prompt->CountEvent();
    }
    ASSERT_TRUE(prompt->ShowIfConditionsMet());
    SceneObjectExtension::FindChild(prompt->GetGameObject(), "Rate", true)->GetComponent<Button>()->Press();
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_EQ(prompt->CurrentChoice(), RateBox::Choice::Rated) << "rating only records the choice";
    EXPECT_FALSE(prompt->ShowIfConditionsMet()) << "never asks again";
}

// A video panel with one button in each column, as the level intro has it.
VideoButtons& MakeVideoPanel(World& world)
{
    // The refs tie the panel's fields to objects by id: 10 is the Broadcasting column and 20 the
    // NotBroadcasting one. An id and the ref that names it must change together.
    const char* panel = R"({"objects": [{"id": 1, "name": "VideoPanel",
      "components": [{"id": 2, "type": "RectTransform"},
        {"id": 3, "type": "VideoButtons", "fields": {"m_broadcastingRoot": {"ref": 10}, "m_notBroadcastingRoot": {"ref": 20}}}],
      "children": [
        {"id": 10, "name": "Broadcasting", "components": [{"id": 11, "type": "RectTransform"}],
         "children": [{"id": 12, "name": "Stop", "components": [{"id": 13, "type": "RectTransform", "fields": {"m_anchoredPosition": [0, 60]}}]}]},
        {"id": 20, "name": "NotBroadcasting", "components": [{"id": 21, "type": "RectTransform"}],
         "children": [{"id": 22, "name": "Play", "components": [{"id": 23, "type": "RectTransform", "fields": {"m_anchoredPosition": [0, 60]}}]}]}]}]})";
    SceneLoader::BuildObjects(world, nlohmann::json::parse(panel), "video panel");
    return *world.FindFirstObjectOfType<VideoButtons>(true);
}

TEST_F(ServicesBootTest, TheVideoPanelHidesWithoutBroadcastingAndOpensWhereItIsAvailable)
{
    // Each pass boots a separate game, first without and then with broadcasting. Boot() cannot be
    // used here because it works on the fixture's world.
    for (const bool available : {false, true})
    {
        GameController::ResetStatics();
        BroadcastSystem::ResetForNewRun();
        auto platform = std::make_unique<SimulatedBroadcastPlatform>();
        // Availability is set while the pointer is still owned here; after the move into Install
        // it is empty. The platform is in place before the controller is created, so the boot
        // already sees it.
        platform->SetAvailable(available);
        BroadcastPlatform::Install(std::move(platform));
        World world;
        world.MakeCurrent();
        PhysicsSystem physics{world};
        world.AddSystem(&physics);
        SceneLoader::Install(world);
        auto* controller = world.CreateObject("GameController")->AddComponent<GameController>();
        for (int frame = 0; frame < 12 && !controller->Loaded(); ++frame)
        {
            world.Step(FRAME);
        }
        VideoButtons& panel = MakeVideoPanel(world);
        // The panel needs a frame to settle its visibility before it can be checked.
        world.Step(FRAME);
        EXPECT_EQ(panel.GetGameObject().ActiveSelf(), available)
            << "the panel shows only where broadcasting is";
        if (available)
        {
            ASSERT_NE(panel.NotBroadcastingButtons(), nullptr);
            panel.OnMainButtonPressed();
            EXPECT_TRUE(panel.NotBroadcastingButtons()->In()) << "not broadcasting: the play column opens";
            EXPECT_FALSE(panel.BroadcastingButtons()->In());
        }
        // The objects go first, while the physics system still exists. The system is then taken
        // out of the world because, declared later, it is destroyed before the world at the end of
        // the pass, and the world would otherwise keep a pointer to a dead system.
        world.DestroyAllObjects();
        world.RemoveSystem(&physics);
        BroadcastPlatform::Install(nullptr);
        BroadcastSystem::ResetForNewRun();
    }
    // Both local worlds are gone by now, so the fixture's world becomes the current one again.
    m_world.MakeCurrent();
}

TEST_F(ServicesBootTest, ALocalisationWithoutAPromptLogsAndDoesNothing)
{
    test::LogCapture log;
    // The object has no RateBox beside the component. No frame is stepped, so the single error
    // must be logged while the component is being added.
    m_world.CreateObject("Lonely")->AddComponent<RateBoxLocalization>();
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no RateBox"));
}

} // namespace
} // namespace tw
