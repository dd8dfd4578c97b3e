/*
 * Runs the provider's sign-in and reports the outcome through a callback that is used up by its
 * first call. Both routes wrap the caller's callback with Answer, which maps the provider's status
 * and hands over to RaiseAndClearSignedInCallback.
 */
#include "services/GameServicesSignIn.h"

#include "platform/services/GameServicesPlatform.h"

#include <memory>

namespace tw
{

bool GameServicesSignIn::s_initialised = false;

namespace
{
// Wraps the caller's callback so it runs exactly once with the mapped result, whenever and
// however often the provider answers.
GameServicesPlatform::SignInCallback Answer(GameServicesSignIn::Callback onSignInComplete)
{
    // Copying a std::function copies its captures, so the callback sits behind a shared_ptr: all
    // copies share one, and a second answer finds it cleared.
    auto pending = std::make_shared<GameServicesSignIn::Callback>(std::move(onSignInComplete));
    return [pending](GameServicesPlatform::SignInStatus status)
    {
        GameServicesSignIn::RaiseAndClearSignedInCallback(
            *pending, status == GameServicesPlatform::SignInStatus::Success
                          ? GameServicesSignIn::Result::Success
                          : GameServicesSignIn::Result::Failure);
    };
}
} // namespace

bool GameServicesSignIn::SignedIn()
{
    return GameServicesPlatform::Current().IsAuthenticated();
}

void GameServicesSignIn::SignIn(Callback onSignInComplete)
{
    if (SignedIn())
    {
        // Here the callback runs before SignIn returns.
        RaiseAndClearSignedInCallback(onSignInComplete, Result::Success);
        return;
    }
    GameServicesPlatform& platform = GameServicesPlatform::Current();
    if (!s_initialised)
    {
        platform.Activate();
        s_initialised = true;
    }
    platform.Authenticate(Answer(std::move(onSignInComplete)));
}

void GameServicesSignIn::SignInWithManualAuthentication(Callback onSignInComplete)
{
    GameServicesPlatform::Current().AuthenticateInteractive(Answer(std::move(onSignInComplete)));
}

void GameServicesSignIn::RaiseAndClearSignedInCallback(Callback& callback, Result result)
{
    if (callback)
    {
        // Cleared before it runs, so a callback that leads back here cannot run twice. The
        // explicit null is needed because a moved-from std::function has an unspecified state.
        Callback run = std::move(callback);
        callback = nullptr;
        run(result);
    }
}

} // namespace tw
