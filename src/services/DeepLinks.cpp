/*
 * Turns a raw link string into lower-case parts and keeps the latest one for the game to collect.
 * Create builds the component and runs Initialise, which subscribes to delivered links and then
 * feeds the launch link through the same handler. That handler lets SplitLink do the parsing and
 * replaces the pending parts only when it succeeds. The launch link has to be set before Create,
 * because Initialise reads it once.
 */
#include "services/DeepLinks.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeepLinkDelivery.h"

namespace tw
{
namespace
{
// Byte-wise: letters outside ASCII and invalid UTF-8 pass through unchanged.
std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
    {
        // Plain range tests keep the result independent of the locale, which std::tolower would
        // not.
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}
} // namespace

void DeepLinks::Create(std::string_view appScheme)
{
    if (s_instance)
    {
        return;
    }
    if (!World::HasCurrent())
    {
        Log::Error("DeepLinks::Create needs a world to create its object in");
        return;
    }
    World& world = World::Current();
    GameObject* object = world.CreateObject(OBJECT_NAME);
    DeepLinks* links = object->AddComponent<DeepLinks>();
    // Set before Initialise, so Instance already answers while the launch link is being handled.
    s_instance = links;
    world.DontDestroyOnLoad(*object);
    links->Initialise(appScheme);
}

DeepLinks* DeepLinks::Instance()
{
    DeepLinks* links = s_instance.Get();
    if (!links)
    {
        Log::Error("Must call DeepLinks::Create before accessing the instance");
    }
    return links;
}

void DeepLinks::SetLaunchLink(std::string_view url)
{
    DeepLinkDelivery::SetLaunchLink(url);
}

bool DeepLinks::SplitLink(std::string_view link, std::string_view appScheme, std::vector<std::string>& parts)
{
    if (link.empty() || link.size() > MAX_LINK_LENGTH)
    {
        return false;
    }
    const std::string lowered = AsciiLower(link);
    // The link is compared in lower case, so the scheme is too.
    const std::string prefix = AsciiLower(appScheme) + "://";

    // One left-to-right pass, like a plain replace: removing an occurrence never creates a new one
    // that is removed as well.
    std::string rest;
    rest.reserve(lowered.size());
    for (size_t i = 0; i < lowered.size();)
    {
        if (lowered.compare(i, prefix.size(), prefix) == 0)
        {
            i += prefix.size();
        }
        else
        {
            rest.push_back(lowered[i++]);
        }
    }

    parts.clear();
    size_t start = 0;
    while (true)
    {
        const size_t slash = rest.find('/', start);
        if (slash == std::string::npos)
        {
            // The text after the last slash is a part even when empty, so there is always at least
            // one: "a//b/" gives "a", "", "b" and "".
            parts.emplace_back(rest.substr(start));
            break;
        }
        parts.emplace_back(rest.substr(start, slash - start));
        start = slash + 1;
    }
    return true;
}

void DeepLinks::OnDestroy()
{
    m_activated.Disconnect();
}

void DeepLinks::Initialise(std::string_view appScheme)
{
    // The handler strips this scheme, so it must be stored before any link can arrive.
    m_appScheme = appScheme;
    m_activated = DeepLinkDelivery::Activated().Subscribe([this](const std::string& link)
                                                          { HandleDeepLinkActivated(link, false); });
    HandleDeepLinkActivated(DeepLinkDelivery::LaunchLink(), true);
}

void DeepLinks::HandleDeepLinkActivated(std::string_view link, bool startup)
{
    // SplitLink rejects the same length silently; testing here first is what produces the warning.
    if (link.size() > MAX_LINK_LENGTH)
    {
        Log::Warning(Concat("DeepLinks: ignored a link of ", link.size(), " characters (at most ",
                            MAX_LINK_LENGTH, " are accepted)"));
        return;
    }
    std::vector<std::string> parts;
    if (!SplitLink(link, m_appScheme, parts))
    {
        return;
    }
    // The link itself stays out of the log: it is outside input and may hold anything.
    Log::Info(
        Concat("DeepLinks: ", startup ? "launched with" : "received", " a link of ", parts.size(), " parts"));
    m_link = std::move(parts);
}

} // namespace tw
