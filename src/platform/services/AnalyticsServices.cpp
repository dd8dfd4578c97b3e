/*
 * Starts initialisations and answers from the latest relevant one: s_operation shares its state
 * with the caller's handle, so IsInitialized() turns true through the caller's polls.
 */
#include "platform/services/AnalyticsServices.h"

namespace tw
{
AnalyticsInitialization AnalyticsServices::InitializeAsync(const AnalyticsInitializationOptions& options)
{
    auto state = std::make_shared<AnalyticsInitialization::State>();
    if (options.environmentName.empty())
    {
        state->willSucceed = false;
        state->failureReason = "the environment name is empty";
    }
    if (IsInitialized())
    {
        // Already up: a repeated start changes nothing and simply reports success.
        state->willSucceed = true;
        state->failureReason.clear();
    }
    else
    {
        // Replaces an operation still running. The earlier handle can finish, but its success no
        // longer counts for IsInitialized(). The environment name is stored now and stays hidden
        // until this operation succeeds.
        s_operation = state;
        s_environmentName = options.environmentName;
    }
    return AnalyticsInitialization(std::move(state));
}

bool AnalyticsServices::IsInitialized()
{
    return s_operation && s_operation->status == AnalyticsInitialization::Status::Succeeded;
}

const std::string& AnalyticsServices::EnvironmentName()
{
    static const std::string s_none;
    return IsInitialized() ? s_environmentName : s_none;
}

void AnalyticsServices::ResetForNewRun()
{
    s_operation.reset();
    s_environmentName.clear();
}

} // namespace tw
