#pragma once

#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <string_view>

namespace tw
{

// The game-services provider: its client (becoming the platform's social provider, automatic and
// interactive sign-in) and the platform's social interface (is the player signed in, achievement
// progress as a percentage, the achievements view). The game's rules (which achievements exist,
// what they count, when they are reported) stay in the game; a provider only keeps and shows what
// it is told, so an online provider fits behind the same calls.
//
// Callbacks may run inside the call that asks (the local provider always answers at once) or on a
// later frame; either way on the main thread, at most once per request. Main thread only.
class GameServicesPlatform
{
public:
    // A sign-in's outcome: success or one of the ways it can fail.
    enum class SignInStatus
    {
        Success,
        SignInRequired, // automatic sign-in is not possible until the player signs in themselves
        Canceled,       // the player dismissed the interactive sign-in
        NotActivated,   // the client was asked before it became the social provider
        NetworkError,
        InternalError,
        NumStatuses
    };
    using SignInCallback = std::function<void(SignInStatus)>;
    // True when the provider took the progress.
    using ReportCallback = std::function<void(bool)>;

    virtual ~GameServicesPlatform() = default;

    // The installed provider; until something is installed, a local provider that keeps its
    // achievements in memory and knows every name. The reference stays valid until the next
    // Install (null restores that default).
    static GameServicesPlatform& Current();
    static void Install(std::unique_ptr<GameServicesPlatform> platform);

    // Makes this client the platform's social provider. Repeating it changes nothing.
    virtual void Activate() = 0;
    virtual bool IsAuthenticated() const = 0;
    // Signs in without asking the player.
    virtual void Authenticate(SignInCallback onComplete) = 0;
    // Signs in, asking the player where the provider needs to.
    virtual void AuthenticateInteractive(SignInCallback onComplete) = 0;
    // The player leaves the provider; raises OnSignedOut when they were signed in.
    virtual void SignOut() = 0;

    // Records `percent` (0 to 100; more reads as 100) for the achievement. Refused (false) while
    // signed out and for a name the provider does not know. Progress never goes down.
    virtual void ReportProgress(std::string_view achievementId, double percent,
                                ReportCallback onComplete) = 0;
    // Opens the provider's achievements view; nothing while signed out.
    virtual void ShowAchievementsView() = 0;
    // Forgets every achievement's progress (the developer options' reset of the player's
    // progress). A provider that cannot reset keeps them; the default does nothing.
    virtual void ResetAchievements() {}

    EventSink<void()> OnSignedOut() { return m_onSignedOut; }

protected:
    Event<void()> m_onSignedOut;
};

const char* SignInStatusName(GameServicesPlatform::SignInStatus status);

} // namespace tw
