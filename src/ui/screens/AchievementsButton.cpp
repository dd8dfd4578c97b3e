/*
 * Links the achievements entry to the level select screen above it. Awake subscribes to the
 * button, and Start sets the icon and switches the sign-out object off. ViewAvailable is static,
 * so a caller can ask it without having an entry at hand.
 */
#include "ui/screens/AchievementsButton.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/UIController.h"
#include "ui/screens/LevelSelectScreen.h"

namespace tw
{

bool AchievementsButton::ViewAvailable()
{
    const GameController* game = GameController::Instance();
    const UIController* ui = game ? game->GetUIController() : nullptr;
    // A missing game or UI controller counts as no view.
    return ui && ui->HasAchievementsView();
}

void AchievementsButton::Describe(TypeDescriptor<AchievementsButton>& d)
{
    d.Field("m_button", &AchievementsButton::m_button);
    d.Field("m_icon", &AchievementsButton::m_icon);
    d.Field("m_providerIcon", &AchievementsButton::m_providerIcon);
    d.Field("m_signoutButtonRoot", &AchievementsButton::m_signoutButtonRoot);
}

void AchievementsButton::Awake()
{
    if (Button* button = m_button.Get())
    {
        // The connection is kept in a member because the lambda holds `this`.
        m_clickConnection = button->OnClick().Subscribe(
            [this]
            {
                // Looked up at each press; outside a level select the press does nothing.
                if (LevelSelectScreen* screen = GetGameObject().GetComponentInParent<LevelSelectScreen>())
                {
                    screen->GotoAchievements();
                }
            });
    }
}

void AchievementsButton::Start()
{
    if (Image* icon = m_icon.Get(); icon && !m_providerIcon.empty())
    {
        // An empty or unknown name leaves the image's sprite as it was.
        if (const Sprite* sprite = SpriteAtlas::Shared().Find(m_providerIcon))
        {
            icon->SetOverrideSprite(sprite);
        }
    }
    if (GameObject* signout = m_signoutButtonRoot.Get())
    {
        signout->SetActive(false);
    }
}

} // namespace tw
