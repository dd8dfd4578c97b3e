#include "ui/screens/ScreenTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "ui/LocalizedText.h"
#include "ui/screens/CompanySplashScreen.h"
#include "ui/screens/LevelCompleteLevel.h"
#include "ui/screens/LevelCompleteLevels.h"
#include "ui/screens/LevelCompleteScreen.h"
#include "ui/screens/LevelFailedScreen.h"
#include "ui/screens/MedalPanel.h"
#include "ui/screens/RealityLockedPopup.h"
#include "ui/screens/SectionButton.h"
#include "ui/screens/SectionSelectScreen.h"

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
    registry.RegisterComponent<LevelCompleteScreen>("LevelCompleteScreen");
    registry.RegisterComponent<LevelCompleteLevels>("LevelCompleteLevels");
    registry.RegisterComponent<LevelCompleteLevel>("LevelCompleteLevel");
    registry.RegisterComponent<MedalPanel>("MedalPanel");
    registry.RegisterComponent<LevelFailedScreen>("LevelFailedScreen");
}

} // namespace tw
