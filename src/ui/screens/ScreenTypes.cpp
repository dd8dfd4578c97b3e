#include "ui/screens/ScreenTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "ui/LocalizedText.h"
#include "ui/screens/BlackSectionColourOverride.h"
#include "ui/screens/BlackSectionImageOverride.h"
#include "ui/screens/CompanySplashScreen.h"
#include "ui/screens/EventFocusPanel.h"
#include "ui/screens/EventPopup.h"
#include "ui/screens/EventScreen.h"
#include "ui/screens/InfoPopup.h"
#include "ui/screens/LevelCompleteLevel.h"
#include "ui/screens/LevelCompleteLevels.h"
#include "ui/screens/LevelCompleteScreen.h"
#include "ui/screens/LevelFailedScreen.h"
#include "ui/screens/MedalPanel.h"
#include "ui/screens/PopupButton.h"
#include "ui/screens/RealityLockedPopup.h"
#include "ui/screens/SectionButton.h"
#include "ui/screens/SectionSelectScreen.h"
#include "ui/screens/SettingsPopup.h"

namespace tw
{

void RegisterScreenTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<CompanySplashScreen>("CompanySplashScreen");
    registry.RegisterComponent<SectionSelectScreen>("SectionSelectScreen");
    registry.RegisterComponent<SectionButton>("SectionButton");
    registry.RegisterComponent<RealityLockedPopup>("RealityLockedPopup");
    registry.RegisterComponent<LocalizedText>("LocalizedText");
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
    registry.RegisterComponent<MedalPanel>("MedalPanel");
    registry.RegisterComponent<LevelFailedScreen>("LevelFailedScreen");
}

} // namespace tw
