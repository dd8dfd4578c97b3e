#pragma once

#include "platform/services/AnalyticsInitialization.h"

#include <memory>
#include <string>

namespace tw
{

struct AnalyticsInitializationOptions
{
    // The environment the client reports under ("production" in the game). Must not be empty.
    std::string environmentName;
};

// The analytics services client. This build's client is local and records nothing; only its
// initialisation is modelled, because start-up waits for it. Main thread only.
class AnalyticsServices
{
public:
    // Starts initialising with `options`. The returned operation finishes after
    // AnalyticsInitialization::POLLS_TO_COMPLETE polls: successfully, or failed when the
    // environment name is empty. Once a start has succeeded, later starts succeed as well and the
    // first environment stays in effect.
    static AnalyticsInitialization InitializeAsync(const AnalyticsInitializationOptions& options);

    // True once an initialisation has been observed to succeed.
    static bool IsInitialized();
    // The environment of the successful initialisation; empty before.
    static const std::string& EnvironmentName();

    // Forgets every initialisation (tests that run several starts in one process).
    static void ResetForNewRun();

private:
    // The operation that decides the client's state: the latest start while none has succeeded,
    // then the one that did.
    inline static std::shared_ptr<AnalyticsInitialization::State> s_operation;
    inline static std::string s_environmentName;
};

} // namespace tw
