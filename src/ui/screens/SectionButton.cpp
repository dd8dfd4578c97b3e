/*
 * Turns a press on a section's button into a switch of the level select, or into a popup while the
 * section is locked. Awake first corrects the configured section, then uses it to pick the image
 * and wires the button to OnPressed. OnPressed decides between popup and switch, and GotoSection
 * hands over the section before starting the fade.
 */
#include "ui/screens/SectionButton.h"

#include "data/GameData.h"
#include "data/RealitySectionLock.h"
#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "ui/GameScreen.h"
#include "ui/PopupSpawner.h"
#include "ui/UIController.h"
#include "ui/screens/LevelSelectScreen.h"

namespace tw
{

void SectionButton::Describe(TypeDescriptor<SectionButton>& d)
{
    d.Field("m_button", &SectionButton::m_button);
    d.Field("m_section", &SectionButton::m_section);
    d.Field("m_sectionImages", &SectionButton::m_sectionImages);
}

void SectionButton::Awake()
{
    // Later code casts m_section to the enum unchecked, so a value outside it is replaced here:
    // -1, for instance, is logged and becomes ORIGINAL, 0.
    if (m_section < 0 || m_section >= static_cast<int>(GameData::SECTION::NUM_SECTIONS))
    {
        Log::Error(Concat(GetGameObject().Name(), ": section ", m_section, " is none; it enters ORIGINAL"));
        m_section = static_cast<int>(GameData::SECTION::ORIGINAL);
    }
    // Has to follow the correction above, or a bad index would leave every image hidden.
    for (size_t i = 0; i < m_sectionImages.size(); ++i)
    {
        if (GameObject* image = m_sectionImages[i].Get())
        {
            image->SetActive(static_cast<int>(i) == m_section);
        }
    }
    if (Button* button = m_button.Get())
    {
        m_clickConnection = button->OnClick().Subscribe([this] { OnPressed(); });
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(), ": the section button has no button to press"));
    }
}

void SectionButton::OnPressed()
{
    // The lock is read at each press, so an unlock takes effect without rebuilding the button.
    // GotoSection does not ask again; the decision is made here.
    if (m_section == static_cast<int>(GameData::SECTION::REALITY) && RealitySectionLock::IsLocked())
    {
        if (GameScreen* screen = GetGameObject().GetComponentInParent<GameScreen>())
        {
            // A cross-cast: GameScreen and PopupSpawner are separate bases, which a screen such as
            // SectionSelectScreen joins. Screens without the second base give null and no popup
            // opens.
            if (auto* spawner = dynamic_cast<PopupSpawner*>(screen))
            {
                spawner->GotoPopup(Popups::Type::RealityLocked);
            }
        }
        return;
    }
    GotoSection();
    // Raised last, so listeners already find the new section in the level select. Calling
    // GotoSection directly does not raise it.
    m_onSwitchSection.Raise();
}

void SectionButton::GotoSection()
{
    if (LevelSelectScreen* levelSelect = LevelSelectScreen::Find())
    {
        levelSelect->SetSection(static_cast<GameData::SECTION>(m_section));
    }
    if (UIController* ui =
            GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr)
    {
        ui->FadeDownUIAndThenShowScreen(UIController::ScreenType::LevelSelect, FADE_DURATION);
    }
}

} // namespace tw

namespace tw
{

void SectionButton::ShowIfNotForCurrentSection()
{
    const LevelSelectScreen* levelSelect = LevelSelectScreen::Find();
    // With no level select to compare against, the button is shown.
    GetGameObject().SetActive(!levelSelect || static_cast<int>(levelSelect->Section()) != m_section);
}

void SectionButton::Show()
{
    GetGameObject().SetActive(true);
}

void SectionButton::Hide()
{
    GetGameObject().SetActive(false);
}

} // namespace tw
