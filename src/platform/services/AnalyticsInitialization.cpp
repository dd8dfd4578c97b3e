/*
 * Moves an operation from Running to its preset outcome by counting polls in the shared state, so
 * a poll through one copy counts for the others.
 */
#include "platform/services/AnalyticsInitialization.h"

#include "platform/core/Log.h"

namespace tw
{

bool AnalyticsInitialization::IsCompleted()
{
    if (!m_state)
    {
        return true;
    }
    State& state = *m_state;
    // With two polls to go, the first call leaves 1 and the second reaches 0 and settles the
    // status. Later calls stop at the status test, so a failure is logged once.
    if (state.status == Status::Running && --state.pollsLeft <= 0)
    {
        state.status = state.willSucceed ? Status::Succeeded : Status::Failed;
        if (state.status == Status::Failed)
        {
            Log::Warning(Concat("Analytics: initialisation failed: ", state.failureReason));
        }
    }
    return state.status != Status::Running;
}

AnalyticsInitialization::Status AnalyticsInitialization::GetStatus() const
{
    return m_state ? m_state->status : Status::Failed;
}

const std::string& AnalyticsInitialization::FailureReason() const
{
    static const std::string s_noOperation = "no initialisation was started";
    return m_state ? m_state->failureReason : s_noOperation;
}

} // namespace tw
