/*
 * Holds the one installed game-services provider in a single slot. Install replaces the owned
 * object, destroying the previous one, and Current fills an empty slot with an in-memory local
 * provider, so callers always get an object.
 */
#include "platform/services/GameServicesPlatform.h"

#include "platform/services/LocalGameServicesPlatform.h"

namespace tw
{
namespace
{
std::unique_ptr<GameServicesPlatform>& Installed()
{
    // Built on first use, so Current and Install also work during another file's static
    // initialisation.
    static std::unique_ptr<GameServicesPlatform> s_platform;
    return s_platform;
}
} // namespace

GameServicesPlatform& GameServicesPlatform::Current()
{
    auto& platform = Installed();
    if (!platform)
    {
        platform = std::make_unique<LocalGameServicesPlatform>(nullptr, std::vector<std::string>{});
    }
    return *platform;
}

void GameServicesPlatform::Install(std::unique_ptr<GameServicesPlatform> platform)
{
    Installed() = std::move(platform);
}

const char* SignInStatusName(GameServicesPlatform::SignInStatus status)
{
    switch (status)
    {
    case GameServicesPlatform::SignInStatus::Success:
        return "Success";
    case GameServicesPlatform::SignInStatus::SignInRequired:
        return "SignInRequired";
    case GameServicesPlatform::SignInStatus::Canceled:
        return "Canceled";
    case GameServicesPlatform::SignInStatus::NotActivated:
        return "NotActivated";
    case GameServicesPlatform::SignInStatus::NetworkError:
        return "NetworkError";
    case GameServicesPlatform::SignInStatus::InternalError:
        return "InternalError";
    case GameServicesPlatform::SignInStatus::NumStatuses:
        // NumStatuses is a count, not an outcome, so it reads "Unknown", like a value outside the
        // enum.
        break;
    }
    return "Unknown";
}

} // namespace tw
