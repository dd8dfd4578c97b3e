/*
 * Turns the platform's text notifications into a typed event. Awake() subscribes to the
 * notification, HandlePowerModeChanged() parses the text, and a valid result is raised through
 * OnPowerModeChanged(). Subscribing to that event does not create the component, so something must
 * also call Instance() or add one before notifications are passed on.
 */
#include "device/IOSPowerModeUtility.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/device/DeviceInfo.h"

#include <cctype>

namespace tw
{

namespace
{
Ref<IOSPowerModeUtility> s_instance;

// Only the first text is lowered, so the second must already be in lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
        {
            return false;
        }
    }
    return true;
}
} // namespace

IOSPowerModeUtility& IOSPowerModeUtility::Instance()
{
    if (IOSPowerModeUtility* existing = s_instance.Get())
    {
        return *existing;
    }
    World& world = World::Current();
    GameObject* object = world.CreateObject(OBJECT_NAME);
    world.DontDestroyOnLoad(*object);
    IOSPowerModeUtility* instance = object->AddComponent<IOSPowerModeUtility>();
    s_instance = instance;
    return *instance;
}

Event<void(bool)>& IOSPowerModeUtility::OnPowerModeChanged()
{
    static Event<void(bool)> s_event;
    // The initialiser of a local static runs once, so the empty handler is added on the first call
    // only.
    static const bool s_seeded = []
    {
        s_event.Subscribe([](bool) {});
        return true;
    }();
    (void)s_seeded;
    return s_event;
}

bool IOSPowerModeUtility::IsLowPowerModeEnabled() const
{
    return DeviceInfo::SystemLowPowerMode();
}

// The out value is written only on success. " TRUE " is trimmed and gives true; empty or blank
// text returns false and leaves it as it was.
bool IOSPowerModeUtility::ParsePowerMode(std::string_view data, bool& out)
{
    while (!data.empty() && std::isspace(static_cast<unsigned char>(data.front())))
    {
        data.remove_prefix(1);
    }
    while (!data.empty() && std::isspace(static_cast<unsigned char>(data.back())))
    {
        data.remove_suffix(1);
    }
    if (EqualsIgnoringCase(data, "true"))
    {
        out = true;
        return true;
    }
    if (EqualsIgnoringCase(data, "false"))
    {
        out = false;
        return true;
    }
    return false;
}

void IOSPowerModeUtility::HandlePowerModeChanged(std::string_view data)
{
    bool lowPower = false;
    if (!ParsePowerMode(data, lowPower))
    {
        Log::Error(
            Concat("IOSPowerModeUtility: power mode notification '", data, "' is neither true nor false"));
        return;
    }
    OnPowerModeChanged().Raise(lowPower);
}

void IOSPowerModeUtility::Awake()
{
    // The handler captures this, so its connection is kept in a member and shares the component's
    // lifetime.
    m_notifications = DeviceInfo::PowerModeNotification().Subscribe([this](std::string_view text)
                                                                    { HandlePowerModeChanged(text); });
}

} // namespace tw
