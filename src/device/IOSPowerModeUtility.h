#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string_view>

namespace tw
{

// Passes the operating system's low-power notifications on to the game. One instance, on a
// persistent object named "IOSPowerModeUtility" made on first access to Instance(). Desktop
// systems report no low-power mode: IsLowPowerModeEnabled() stays false there and nothing is
// raised, but a platform layer that has one delivers its text through
// DeviceInfo::DeliverPowerModeNotification, which reaches HandlePowerModeChanged.
class IOSPowerModeUtility : public Component
{
public:
    static constexpr const char* OBJECT_NAME = "IOSPowerModeUtility";

    // Creates the instance in the current world on first access (and again after its world went).
    static IOSPowerModeUtility& Instance();
    // Raised with the system's new low-power state. Starts with one empty handler, so it is never
    // without one.
    static Event<void(bool)>& OnPowerModeChanged();

    bool IsLowPowerModeEnabled() const;
    // "true" or "false" in any letter case (surrounding spaces allowed) raises OnPowerModeChanged
    // with that value; any other text is logged as an error and raises nothing.
    void HandlePowerModeChanged(std::string_view data);
    // The parsing HandlePowerModeChanged applies; false when the text is no boolean.
    static bool ParsePowerMode(std::string_view data, bool& out);

    void Awake() override;

private:
    ScopedConnection m_notifications;
};

} // namespace tw
