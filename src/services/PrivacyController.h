#pragma once

#include "platform/core/Component.h"

#include <string_view>

namespace tw
{

// Holds the player's data-use consent in the settings store. Each key holds a DataUseAllowedState
// as an integer; an absent key (or one holding something other than an integer) reads 0,
// Unchecked. Every change is saved at once, so consent survives a crash. Lives on the game
// controller's object for the whole run.
class PrivacyController : public Component
{
public:
    enum class CheckType
    {
        Ads = 0,
        Analytics = 1,
        NumCheckTypes
    };
    enum class DataUseAllowedState
    {
        Unchecked = 0,
        Checked = 1,
        Allowed = 2,
        NotAllowed = 3,
        NumStates
    };

    static constexpr const char* AD_PRIVACY_DATA_USE_KEY = "AD_PRIVACY_DATA_USE_KEY";
    static constexpr const char* ANALYTICS_PRIVACY_DATA_USE_KEY = "ANALYTICS_PRIVACY_DATA_USE_KEY";

    // Which consent this build asks for: analytics (the game shows no ads).
    CheckType PrivacyCheckType() const { return CheckType::Analytics; }
    // True once either key holds a non-zero value.
    bool InitialCheckHasBeenPerformed() const;

    // The ad key holds Allowed. Setting writes Allowed for true and NotAllowed for false.
    bool AdDataUseAllowed() const;
    void SetAdDataUseAllowed(bool allowed);
    // The analytics key holds Checked. Setting writes Checked (1) for true and 0 for false.
    bool AnalyticsDataUseChecked() const;
    void SetAnalyticsDataUseChecked(bool checked);

    // The integer under `key` (0 when absent) equals `state`.
    static bool CurrentDataUseSettingIs(std::string_view key, DataUseAllowedState state);
};

} // namespace tw
