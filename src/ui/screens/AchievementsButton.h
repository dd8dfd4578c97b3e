#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tw
{

class Button;
class GameObject;
class Image;

// The level select's achievements entry. It shows only while the UI has an achievements view to
// open (UIController::HasAchievementsView); the menu column asks at every layout. A press plays
// "Pressed" and asks the game services for the view (LevelSelectScreen::GotoAchievements). On its first frame
// it shows the provider's icon (m_providerIcon, a sprite name) and hides the sign-out entry for good.
class AchievementsButton : public Component
{
public:
    static bool ViewAvailable();

    static void Describe(TypeDescriptor<AchievementsButton>& d);

    void Awake() override;
    void Start() override;

private:
    Ref<Button> m_button;
    Ref<Image> m_icon;
    std::string m_providerIcon;
    Ref<GameObject> m_signoutButtonRoot;
    ScopedConnection m_clickConnection;
};

} // namespace tw
