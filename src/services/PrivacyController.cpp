/*
 * Keeps the player's answers on advertising and analytics data use as integers in the settings
 * store, one key for each. Nothing is cached here, so every query reads the store again.
 */
#include "services/PrivacyController.h"

#include "platform/store/SettingsStore.h"

namespace tw
{
namespace
{
void Store(std::string_view key, PrivacyController::DataUseAllowedState state)
{
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(key, static_cast<int>(state));
    // Saved at once, so a choice does not wait for some later save.
    store.Save();
}
} // namespace

bool PrivacyController::InitialCheckHasBeenPerformed() const
{
    // A missing key reads as 0, which means unanswered. One answered question is enough, and a
    // refusal counts too as long as its state is not 0.
    const SettingsStore& store = SettingsStore::Current();
    return store.GetInt(AD_PRIVACY_DATA_USE_KEY, 0) != 0 ||
           store.GetInt(ANALYTICS_PRIVACY_DATA_USE_KEY, 0) != 0;
}

bool PrivacyController::AdDataUseAllowed() const
{
    return CurrentDataUseSettingIs(AD_PRIVACY_DATA_USE_KEY, DataUseAllowedState::Allowed);
}

void PrivacyController::SetAdDataUseAllowed(bool allowed)
{
    Store(AD_PRIVACY_DATA_USE_KEY, allowed ? DataUseAllowedState::Allowed : DataUseAllowedState::NotAllowed);
}

bool PrivacyController::AnalyticsDataUseChecked() const
{
    return CurrentDataUseSettingIs(ANALYTICS_PRIVACY_DATA_USE_KEY, DataUseAllowedState::Checked);
}

void PrivacyController::SetAnalyticsDataUseChecked(bool checked)
{
    Store(ANALYTICS_PRIVACY_DATA_USE_KEY,
          checked ? DataUseAllowedState::Checked : DataUseAllowedState::Unchecked);
}

bool PrivacyController::CurrentDataUseSettingIs(std::string_view key, DataUseAllowedState state)
{
    // Only an exact match is true, so a stored value of any other state reads as false.
    return SettingsStore::Current().GetInt(key, 0) == static_cast<int>(state);
}

} // namespace tw
