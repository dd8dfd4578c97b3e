// What boot phases 3 to 5 bring up for the platform services: the rating prompt from its template
// with its texts, and the controllers the game controller hands out.
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "platform/i18n/Localization.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/GameServicesPlatform.h"
#include "platform/services/RateBox.h"
#include "platform/store/SettingsStore.h"
#include "services/BroadcastController.h"
#include "services/GameServicesController.h"
#include "services/GameServicesSignIn.h"
#include "services/PrivacyController.h"
#include "services/RateBoxLocalization.h"
#include "services/RecordingController.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

constexpr float FRAME = 1.0f / 60.0f;

class ServicesBootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameTypes();
        GameController::ResetStatics();
        GameServicesSignIn::ResetForNewRun();
        GameServicesPlatform::Install(nullptr);
        SettingsStore::Install(std::make_unique<SettingsStore>());
        Localization::Instance().LoadFolder("Localisation");
        Localization::Instance().SetLanguage("English");
        m_world.AddSystem(&m_physics);
        SceneLoader::Install(m_world);
    }
    void TearDown() override
    {
        GameController::ResetStatics();
        GameServicesPlatform::Install(nullptr);
        GameServicesSignIn::ResetForNewRun();
        SettingsStore::Install(nullptr);
    }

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
    EXPECT_EQ(&controller.GetGameServices()->GetGameObject(), &controller.GetGameObject());
    EXPECT_TRUE(controller.GetGameServices()->SignedIn()) << "phase 5 initialises game services";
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
    EXPECT_EQ(prompt->Title(), Localization::Instance().Translate("REVIEW_TITLE"));
    EXPECT_EQ(prompt->Message(), Localization::Instance().Translate("REVIEW_BODY"));
    EXPECT_EQ(prompt->RateText(), "Rate it");
    EXPECT_EQ(prompt->LaterText(), "Later");
    EXPECT_EQ(prompt->RejectText(), "No, thanks");
    EXPECT_NE(prompt->Title(), "REVIEW_TITLE") << "the English table has the term";

    Localization::Instance().LoadTables({});
    EXPECT_EQ(prompt->RateText(), "Rate it") << "taken once: unloading the language changes nothing";
    Localization::Instance().LoadFolder("Localisation");

    m_world.LoadScene("Systems");
    m_world.Step(FRAME);
    EXPECT_NE(m_world.FindFirstObjectOfType<RateBox>(), nullptr) << "the prompt survives scene loads";
}

TEST_F(ServicesBootTest, ALocalisationWithoutAPromptLogsAndDoesNothing)
{
    test::LogCapture log;
    m_world.CreateObject("Lonely")->AddComponent<RateBoxLocalization>();
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no RateBox"));
}

} // namespace
} // namespace tw
