/*
 * Measures the menu column's authored spacing once and lays the column out on every show. Awake
 * has to come before Show, because the layout works from the position and step measured there.
 * Show first settles whether the achievements entry is active, then has the column placed for the
 * parent screen's section, and aligns the sign-out button last.
 */
#include "ui/screens/LevelSelectMenuButtons.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/screens/AchievementsButton.h"
#include "ui/screens/LevelSelectScreen.h"
#include "ui/screens/MenuButtonsLayout.h"

namespace tw
{

void LevelSelectMenuButtons::Describe(TypeDescriptor<LevelSelectMenuButtons>& d)
{
    d.Field("m_buttonTransforms", &LevelSelectMenuButtons::m_buttonTransforms);
    d.Field("m_achievementsButton", &LevelSelectMenuButtons::m_achievementsButton);
    d.Field("m_signoutButton", &LevelSelectMenuButtons::m_signoutButton);
}

void LevelSelectMenuButtons::Awake()
{
    if (!m_buttonTransforms.empty() && m_buttonTransforms[0])
    {
        m_firstButtonPositionY = m_buttonTransforms[0]->AnchoredPosition().y;
    }
    if (m_buttonTransforms.size() > 1 && m_buttonTransforms[0] && m_buttonTransforms[1])
    {
        // The step is signed: buttons at -40 and -120 give -80. With fewer than two buttons it
        // stays 0.
        m_buttonSeparationY =
            m_buttonTransforms[1]->AnchoredPosition().y - m_buttonTransforms[0]->AnchoredPosition().y;
    }
}

void LevelSelectMenuButtons::Show()
{
    if (RectTransform* achievements = m_achievementsButton.Get())
    {
        achievements->GetGameObject().SetActive(AchievementsButton::ViewAvailable());
    }
    const LevelSelectScreen* levelSelect = GetGameObject().GetComponentInParent<LevelSelectScreen>();
    MenuButtonsLayout::RefreshButtonPositions(
        m_buttonTransforms, m_firstButtonPositionY, m_buttonSeparationY,
        static_cast<int>(levelSelect ? levelSelect->Section() : GameData::SECTION::ORIGINAL));
    RectTransform* signout = m_signoutButton.Get();
    const RectTransform* achievements = m_achievementsButton.Get();
    if (signout && achievements)
    {
        // Copied after the layout, so the sign-out button gets the achievements entry's new
        // height; its own x is kept.
        signout->SetAnchoredPosition({signout->AnchoredPosition().x, achievements->AnchoredPosition().y});
    }
}

} // namespace tw
