/*
 * Enters the service components in the type registry, each under a fixed name, followed by the
 * enums that their fields use or that belong to them. A flag makes calls after the first return at
 * once, so different start-up paths may each call it.
 */
#include "services/ServiceTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/services/RateBox.h"
#include "services/AchievementsView.h"
#include "services/BroadcastController.h"
#include "services/BroadcastPanel.h"
#include "services/BroadcastSystem.h"
#include "services/DeepLinks.h"
#include "services/GameServicesController.h"
#include "services/PrivacyController.h"
#include "services/RateBoxLocalization.h"
#include "services/RatingPromptDialog.h"
#include "services/RecordingController.h"
#include "services/RecordingIndicator.h"
#include "services/VideoButtons.h"
#include "services/VideoCameraButton.h"
#include "services/VideoFeatureToggleButton.h"
#include "services/VideoPauseResumeButton.h"

namespace tw
{

void RegisterServiceTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    // The string is the name that scene and template files carry. A class can be renamed freely in
    // C++, but changing its string breaks the files that use it.
    registry.RegisterComponent<DeepLinks>("DeepLinks");
    registry.RegisterComponent<PrivacyController>("PrivacyController");
    registry.RegisterComponent<BroadcastSystem>("BroadcastSystem");
    registry.RegisterComponent<BroadcastController>("BroadcastController");
    registry.RegisterComponent<RecordingController>("RecordingController");
    registry.RegisterComponent<GameServicesController>("GameServicesController");
    // A platform class, registered here along with the two components that look for it on their
    // own object.
    registry.RegisterComponent<RateBox>("RateBox");
    registry.RegisterComponent<RateBoxLocalization>("RateBoxLocalization");
    registry.RegisterComponent<RatingPromptDialog>("RatingPromptDialog");
    registry.RegisterComponent<BroadcastPanel>("BroadcastPanel");
    registry.RegisterComponent<AchievementsView>("AchievementsView");
    registry.RegisterComponent<VideoButtons>("VideoButtons");
    registry.RegisterComponent<RecordingIndicator>("RecordingIndicator");
    registry.RegisterComponent<VideoCameraButton>("VideoCameraButton");
    registry.RegisterComponent<VideoFeatureToggleButton>("VideoFeatureToggleButton");
    registry.RegisterComponent<VideoPauseResumeButton>("VideoPauseResumeButton");
    // The names carry no values, so their order has to follow the enum's declaration. In
    // DataUseAllowedState, for example, Allowed is 2 and so stands third. A new enumerator must be
    // added at the same position in both places.
    RegisterEnum<VideoButtonsAnimation::DIRECTION>({"UP", "DOWN", "NUM_DIRECTIONS"});
    RegisterEnum<PrivacyController::CheckType>({"Ads", "Analytics"});
    RegisterEnum<PrivacyController::DataUseAllowedState>({"Unchecked", "Checked", "Allowed", "NotAllowed"});
}

} // namespace tw
