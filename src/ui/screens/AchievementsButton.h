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

// The level select's achievements entry. It stays hidden until the game has an achievements view
// to open: whoever provides that view calls SetViewAvailable(true) once (at start-up), and the
// menu column shows the entry from its next layout on. A press plays "Pressed" and asks the game
// services for the view (LevelSelectScreen::GotoAchievements). On its first frame it shows the
// provider's icon (m_providerIcon, a sprite name) and hides the sign-out entry for good.
class AchievementsButton : public Component
{
public:
    static void SetViewAvailable(bool available) { s_viewAvailable = available; }
    static bool ViewAvailable() { return s_viewAvailable; }

    static void Describe(TypeDescriptor<AchievementsButton>& d);

    void Awake() override;
    void Start() override;

private:
    static bool s_viewAvailable;

    Ref<Button> m_button;
    Ref<Image> m_icon;
    std::string m_providerIcon;
    Ref<GameObject> m_signoutButtonRoot;
    ScopedConnection m_clickConnection;
};

} // namespace tw
