/*
 * Checks how PrivacyController turns two integer keys in the current SettingsStore into answers
 * about consent. Values go in through the controller's setters or straight into the store, and the
 * tests read them back from either side. The world is never stepped, so results come from direct
 * calls alone. The store is shared by the whole process and is therefore replaced around each
 * test.
 */
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "services/PrivacyController.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using State = PrivacyController::DataUseAllowedState;

class PrivacyControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replaced before the controller exists, so it cannot meet keys left by an earlier test.
        // Current() still gives a usable store after a null install.
        SettingsStore::Install(nullptr);
        privacy = world.CreateObject("GameController")->AddComponent<PrivacyController>();
    }
    void TearDown() override { SettingsStore::Install(nullptr); }

    // The fallback of -1 lies outside the stored states, so a missing key cannot pass for a stored
    // 0.
    static int Stored(const char* key) { return SettingsStore::Current().GetInt(key, -1); }

    World world;
    PrivacyController* privacy = nullptr;
};

TEST_F(PrivacyControllerTest, WithBothKeysAbsentNothingIsCheckedOrAllowed)
{
    EXPECT_FALSE(privacy->InitialCheckHasBeenPerformed());
    EXPECT_FALSE(privacy->AdDataUseAllowed());
    EXPECT_FALSE(privacy->AnalyticsDataUseChecked());
    EXPECT_TRUE(PrivacyController::CurrentDataUseSettingIs(PrivacyController::AD_PRIVACY_DATA_USE_KEY,
                                                           State::Unchecked))
        << "an absent key reads Unchecked";
    EXPECT_EQ(privacy->PrivacyCheckType(), PrivacyController::CheckType::Analytics);
}

TEST_F(PrivacyControllerTest, SettersStoreTheStatesAsIntegers)
{
    // Ad consent is stored as 3 for refused and 2 for allowed. Both are non-zero, which lets a
    // refusal count as an answer.
    privacy->SetAdDataUseAllowed(false);
    EXPECT_EQ(Stored(PrivacyController::AD_PRIVACY_DATA_USE_KEY), 3);
    EXPECT_FALSE(privacy->AdDataUseAllowed());
    EXPECT_TRUE(privacy->InitialCheckHasBeenPerformed()) << "a refusal counts as a performed check";

    privacy->SetAdDataUseAllowed(true);
    EXPECT_EQ(Stored(PrivacyController::AD_PRIVACY_DATA_USE_KEY), 2);
    EXPECT_TRUE(privacy->AdDataUseAllowed());

    privacy->SetAnalyticsDataUseChecked(true);
    EXPECT_EQ(Stored(PrivacyController::ANALYTICS_PRIVACY_DATA_USE_KEY), 1);
    EXPECT_TRUE(privacy->AnalyticsDataUseChecked());
    // False writes 0 instead of removing the key: Stored then returns 0, not -1.
    privacy->SetAnalyticsDataUseChecked(false);
    EXPECT_EQ(Stored(PrivacyController::ANALYTICS_PRIVACY_DATA_USE_KEY), 0);
    EXPECT_FALSE(privacy->AnalyticsDataUseChecked());
}

TEST_F(PrivacyControllerTest, EitherKeyAloneMarksTheInitialCheck)
{
    SettingsStore::Current().SetInt(PrivacyController::ANALYTICS_PRIVACY_DATA_USE_KEY, 1);
    EXPECT_TRUE(privacy->InitialCheckHasBeenPerformed());
    EXPECT_FALSE(privacy->AdDataUseAllowed());
}

TEST_F(PrivacyControllerTest, UnexpectedStoredValuesGrantNothing)
{
    SettingsStore& store = SettingsStore::Current();
    // 7 matches no state. Permission needs exactly 2, while the initial check only needs a
    // non-zero integer.
    store.SetInt(PrivacyController::AD_PRIVACY_DATA_USE_KEY, 7);
    EXPECT_FALSE(privacy->AdDataUseAllowed());
    EXPECT_TRUE(privacy->InitialCheckHasBeenPerformed()) << "any non-zero value counts as checked";

    // Neither a string nor a float reads as an integer, so even the initial check, true a moment
    // ago with 7, turns false again.
    store.SetString(PrivacyController::AD_PRIVACY_DATA_USE_KEY, "2");
    store.SetFloat(PrivacyController::ANALYTICS_PRIVACY_DATA_USE_KEY, 1.0f);
    EXPECT_FALSE(privacy->AdDataUseAllowed()) << "a string is not the integer 2";
    EXPECT_FALSE(privacy->AnalyticsDataUseChecked());
    EXPECT_FALSE(privacy->InitialCheckHasBeenPerformed());
}

TEST_F(PrivacyControllerTest, ConsentSurvivesARestart)
{
    test::TempDir dir;
    const auto path = dir.Path() / SettingsStore::FILE_NAME;
    // The controller from SetUp stays in use, so it has to look up the current store on each call.
    SettingsStore::Install(SettingsStore::Open(path));
    privacy->SetAdDataUseAllowed(true);
    privacy->SetAnalyticsDataUseChecked(true);
    EXPECT_FALSE(SettingsStore::Current().HasUnsavedChanges()) << "consent is saved at once";

    // Another process opening the same file sees it, without this one having closed its store.
    auto other = SettingsStore::Open(path);
    EXPECT_EQ(other->GetInt(PrivacyController::AD_PRIVACY_DATA_USE_KEY), 2);
    EXPECT_EQ(other->GetInt(PrivacyController::ANALYTICS_PRIVACY_DATA_USE_KEY), 1);
    other.reset();

    // A newly opened store plays the part of the restart: its values can only come from the file.
    SettingsStore::Install(SettingsStore::Open(path));
    EXPECT_TRUE(privacy->AdDataUseAllowed());
    EXPECT_TRUE(privacy->AnalyticsDataUseChecked());
    EXPECT_TRUE(privacy->InitialCheckHasBeenPerformed());
}

} // namespace
} // namespace tw
