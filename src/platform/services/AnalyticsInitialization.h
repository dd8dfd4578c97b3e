#pragma once

#include <memory>
#include <string>

namespace tw
{

// The running (or finished) initialisation of the analytics services client, as handed out by
// AnalyticsServices::InitializeAsync. Copies share one operation.
//
// The client is local and sends nothing, but it keeps the shape of a real one: initialisation
// finishes "elsewhere" and callers poll for it once per frame. To stay deterministic it finishes
// on a fixed number of polls (POLLS_TO_COMPLETE) instead of on a thread: the poll that observes
// completion is the POLLS_TO_COMPLETE-th call of IsCompleted().
class AnalyticsInitialization
{
public:
    static constexpr int POLLS_TO_COMPLETE = 2;

    enum class Status
    {
        Running,
        Succeeded,
        Failed,
        NumStatuses
    };

    // A default-constructed handle belongs to no operation and reads as failed at once.
    AnalyticsInitialization() = default;

    // Advances the operation by one poll and tells whether it has finished, successfully or not.
    bool IsCompleted();
    Status GetStatus() const;
    bool IsSucceeded() const { return GetStatus() == Status::Succeeded; }
    // Why it failed; empty otherwise.
    const std::string& FailureReason() const;

private:
    friend class AnalyticsServices;

    struct State
    {
        int pollsLeft = POLLS_TO_COMPLETE;
        bool willSucceed = true;
        Status status = Status::Running;
        std::string failureReason;
    };
    explicit AnalyticsInitialization(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    std::shared_ptr<State> m_state;
};

} // namespace tw
