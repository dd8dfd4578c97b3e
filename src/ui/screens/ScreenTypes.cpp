/*
 * Binds the names that UI templates use for screen components to the C++ classes behind them,
 * through the one shared TypeRegistry. All the work sits in a single function: its first call
 * walks the list once, and later calls return at once. Besides the components it registers the
 * value names of one enum, Popups::Type. Most entries come from ui/screens, but LocalizedText and
 * HideIfARNotSupported live elsewhere and are registered here too. The templates can name these
 * types only after this has run.
 */
#include "ui/screens/ScreenTypes.h"

#include "ar/HideIfARNotSupported.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/LocalizedText.h"
#include "ui/screens/AchievementsButton.h"
#include "ui/screens/AreaLevelButton.h"
#include "ui/screens/BlackSectionColourOverride.h"
#include "ui/screens/BlackSectionImageOverride.h"
#include "ui/screens/CompanySplashScreen.h"
#include "ui/screens/EventFocusPanel.h"
#include "ui/screens/EventPopup.h"
#include "ui/screens/EventScreen.h"
#include "ui/screens/GoldLevelUnlockAnimation.h"
#include "ui/screens/HUDScreen.h"
#include "ui/screens/InfoPopup.h"
#include "ui/screens/InteractiveElementButton.h"
#include "ui/screens/LevelAreaUI.h"
#include "ui/screens/LevelButtonCursor.h"
#include "ui/screens/LevelCompleteLevel.h"
#include "ui/screens/LevelCompleteLevels.h"
#include "ui/screens/LevelCompleteScreen.h"
#include "ui/screens/LevelFailedScreen.h"
#include "ui/screens/LevelIntroScreen.h"
#include "ui/screens/LevelSelectLines.h"
#include "ui/screens/LevelSelectMenuButton.h"
#include "ui/screens/LevelSelectMenuButtons.h"
#include "ui/screens/LevelSelectScreen.h"
#include "ui/screens/LevelSelectScreenProgress.h"
#include "ui/screens/LevelSelectScreenScrollControl.h"
#include "ui/screens/MedalPanel.h"
#include "ui/screens/PauseScreen.h"
#include "ui/screens/PopupButton.h"
#include "ui/screens/RealityLockedPopup.h"
#include "ui/screens/RewardProgressBar.h"
#include "ui/screens/SectionButton.h"
#include "ui/screens/SectionSelectScreen.h"
#include "ui/screens/SettingsPopup.h"
#include "ui/screens/UIHUDHelpers.h"

namespace tw
{

// The string and the template argument are independent, so the compiler does not notice when they
// drift apart. Renaming a class while keeping its string leaves existing templates valid; changing
// the string means changing the templates that use it. A new component needs its include above and
// one line in this list.
void RegisterScreenTypes()
{
    // The flag is a plain bool without a lock, so the once-only rule counts on calls that come one
    // after another.
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    // Set before the first registration, so a call that came in while the list is running would
    // return instead of starting the list again.
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<CompanySplashScreen>("CompanySplashScreen");
    registry.RegisterComponent<SectionSelectScreen>("SectionSelectScreen");
    registry.RegisterComponent<SectionButton>("SectionButton");
    registry.RegisterComponent<RealityLockedPopup>("RealityLockedPopup");
    registry.RegisterComponent<LocalizedText>("LocalizedText");
    registry.RegisterComponent<LevelIntroScreen>("LevelIntroScreen");
    registry.RegisterComponent<HUDScreen>("HUDScreen");
    registry.RegisterComponent<PauseScreen>("PauseScreen");
    registry.RegisterComponent<InteractiveElementButton>("InteractiveElementButton");
    registry.RegisterComponent<RewardProgressBar>("RewardProgressBar");
    registry.RegisterComponent<UIHUDHelpers>("UIHUDHelpers");
    registry.RegisterComponent<HideIfARNotSupported>("HideIfARNotSupported");
    registry.RegisterComponent<LevelSelectScreen>("LevelSelectScreen");
    registry.RegisterComponent<LevelSelectScreenScrollControl>("LevelSelectScreenScrollControl");
    registry.RegisterComponent<LevelSelectScreenProgress>("LevelSelectScreenProgress");
    registry.RegisterComponent<LevelSelectMenuButton>("LevelSelectMenuButton");
    registry.RegisterComponent<LevelSelectMenuButtons>("LevelSelectMenuButtons");
    registry.RegisterComponent<LevelSelectLines>("LevelSelectLines");
    registry.RegisterComponent<LevelAreaUI>("LevelAreaUI");
    registry.RegisterComponent<AreaLevelButton>("AreaLevelButton");
    registry.RegisterComponent<MedalPanel>("MedalPanel");
    registry.RegisterComponent<LevelButtonCursor>("LevelButtonCursor");
    registry.RegisterComponent<GoldLevelUnlockAnimation>("GoldLevelUnlockAnimation");
    registry.RegisterComponent<AchievementsButton>("AchievementsButton");
    // The list carries names without numbers, so a name's position is all that ties it to an
    // enumerator. Adding or reordering values in Popups::Type has to be matched here.
    RegisterEnum<Popups::Type>({"Settings", "Info", "CameraPermissions", "Event", "RealityLocked"});
    registry.RegisterComponent<PopupButton>("PopupButton");
    registry.RegisterComponent<SettingsPopup>("SettingsPopup");
    registry.RegisterComponent<InfoPopup>("InfoPopup");
    registry.RegisterComponent<EventScreen>("EventScreen");
    registry.RegisterComponent<EventPopup>("EventPopup");
    registry.RegisterComponent<EventFocusPanel>("EventFocusPanel");
    registry.RegisterComponent<BlackSectionColourOverride>("BlackSectionColourOverride");
    registry.RegisterComponent<BlackSectionImageOverride>("BlackSectionImageOverride");
    registry.RegisterComponent<LevelCompleteScreen>("LevelCompleteScreen");
    registry.RegisterComponent<LevelCompleteLevels>("LevelCompleteLevels");
    registry.RegisterComponent<LevelCompleteLevel>("LevelCompleteLevel");
    registry.RegisterComponent<LevelFailedScreen>("LevelFailedScreen");
}

} // namespace tw
