#pragma once

#include <functional>

namespace tw
{

// The two sign-in routes through the installed game-services provider (GameServicesPlatform).
// Every provider status other than success reads as Failure. Main thread only.
class GameServicesSignIn
{
public:
    enum class Result
    {
        Success,
        Failure
    };
    using Callback = std::function<void(Result)>;

    static bool SignedIn();
    // The automatic route: an already signed-in player succeeds at once; otherwise the provider is
    // made the social provider (first use only) and asked for its automatic sign-in.
    static void SignIn(Callback onSignInComplete);
    // The interactive route: the provider may ask the player.
    static void SignInWithManualAuthentication(Callback onSignInComplete);
    // Invokes `callback` with `result` when it is set, and clears it.
    static void RaiseAndClearSignedInCallback(Callback& callback, Result result);

    // Forgets that the provider was activated (a new run in tests).
    static void ResetForNewRun() { s_initialised = false; }

private:
    static bool s_initialised;
};

} // namespace tw
