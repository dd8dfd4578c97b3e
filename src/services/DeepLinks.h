#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

// Remembers the deep link that opened the application (or arrived while it ran) until an event
// screen has shown it. One instance, on a persistent object named "DeepLinks", made by Create.
//
// A link has the form scheme://part/part/... and reaches the game from outside, so it is treated
// as untrusted bytes: it is lower-cased (ASCII letters only), every "scheme://" is removed, and
// the rest is split at '/' into parts that are stored as they are. Nothing builds a path, a
// command or a lookup from a part; the game only asks whether a link is pending. Links longer than
// MAX_LINK_LENGTH bytes are ignored with a warning.
class DeepLinks : public Component
{
public:
    static constexpr const char* OBJECT_NAME = "DeepLinks";
    static constexpr size_t MAX_LINK_LENGTH = 2048;

    // Creates the handler in the current world when none exists (and does nothing otherwise):
    // a root object named "DeepLinks", kept across scene loads, subscribed to delivered links and
    // already holding the launching link, if there was one. The game controller calls it at boot
    // with the application's URL scheme.
    static void Create(std::string_view appScheme);
    // The handler; logs an error and returns null before Create.
    static DeepLinks* Instance();

    // The link the application was launched with, from the command line. Call before boot; an
    // empty link means a normal launch.
    static void SetLaunchLink(std::string_view url);

    // Splits `link` as described above into `parts` (replacing their contents). False, with
    // `parts` untouched, for an empty link and for one longer than MAX_LINK_LENGTH.
    static bool SplitLink(std::string_view link, std::string_view appScheme, std::vector<std::string>& parts);

    // The pending link's parts, or null when no link is pending. Valid until the next link or
    // MarkLinkAsProcessed.
    const std::vector<std::string>* Link() const { return m_link ? &*m_link : nullptr; }
    // Forgets the pending link. The event screen, popup and focus panel call it when they show.
    void MarkLinkAsProcessed() { m_link.reset(); }
    // Handles `deepLink` as if the platform had delivered it.
    void DebugTrigger(std::string_view deepLink) { HandleDeepLinkActivated(deepLink, false); }

    const std::string& AppScheme() const { return m_appScheme; }

    void OnDestroy() override;

private:
    void Initialise(std::string_view appScheme);
    // An empty or over-long link changes nothing; any other replaces the pending link. `startup`
    // (the launching link) is handled no differently.
    void HandleDeepLinkActivated(std::string_view link, bool startup);

    inline static Ref<DeepLinks> s_instance;

    std::string m_appScheme;
    std::optional<std::vector<std::string>> m_link;
    ScopedConnection m_activated;
};

} // namespace tw
