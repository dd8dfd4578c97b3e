/*
 * Runs the root menu: it shows the REALITY entry as locked or open, leads to the level select,
 * hosts popups and answers the back action. CaptureDefaults must read the laid-out positions
 * before anything moves them, so both Start and Show call it first. Each Show then reads the lock
 * again and rearranges the entry. Quitting is left to a handler shared by the whole process, set
 * from outside.
 */
#include "ui/screens/SectionSelectScreen.h"

#include "data/RealitySectionLock.h"
#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BackButtonChain.h"
#include "ui/UIController.h"
#include "ui/screens/LevelSelectScreen.h"

#include <utility>

namespace tw
{

namespace
{
// Returned by reference so that the setter can replace the stored function; it is created empty on
// first use.
std::function<void()>& QuitHandler()
{
    static std::function<void()> s_quit;
    return s_quit;
}

UIController* FindUIController()
{
    return GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr;
}
} // namespace

void SectionSelectScreen::SetQuitHandler(std::function<void()> quit)
{
    QuitHandler() = std::move(quit);
}

void SectionSelectScreen::Describe(TypeDescriptor<SectionSelectScreen>& d)
{
    d.Field("m_realityText", &SectionSelectScreen::m_realityText);
    d.Field("m_realityLockText", &SectionSelectScreen::m_realityLockText);
    d.Field("m_realityIcon", &SectionSelectScreen::m_realityIcon);
    d.Field("m_realityLockIcon", &SectionSelectScreen::m_realityLockIcon);
    d.Field("m_popupRoot", &SectionSelectScreen::m_popupRoot);
}

void SectionSelectScreen::CaptureDefaults()
{
    // Start and Show can come in either order and Show can repeat. Without the guard a later call
    // would take the moved label's position for the default and register the back handler again.
    if (m_started)
    {
        return;
    }
    m_started = true;
    if (const RectTransform* text = m_realityText.Get())
    {
        m_realityTextDefaultPos = text->AnchoredPosition();
    }
    if (const RectTransform* root = m_popupRoot.Get())
    {
        m_popupRootX = root->AnchoredPosition().x;
    }
    BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed(); });
}

void SectionSelectScreen::Start()
{
    CaptureDefaults();
}

void SectionSelectScreen::Show()
{
    // Must come before RefreshRealityEntry, which moves the label whose position is captured here.
    CaptureDefaults();
    if (UIController* ui = FindUIController())
    {
        ui->FadeUpUI(nullptr, FADE_DURATION);
    }
    RefreshRealityEntry();
}

void SectionSelectScreen::RefreshRealityEntry()
{
    const bool locked = RealitySectionLock::IsLocked();
    m_realityShownLocked = locked;
    if (Text* lockText = m_realityLockText.Get())
    {
        lockText->SetText(RealitySectionLock::LockText());
        lockText->GetGameObject().SetActive(locked);
    }
    if (RectTransform* text = m_realityText.Get())
    {
        // Only y changes. With a default of (10, 24) the locked label sits at (10, 24), and the
        // open one drops to (10, 0), as no lock text needs room below it.
        text->SetAnchoredPosition(locked ? m_realityTextDefaultPos
                                         : Vector2{m_realityTextDefaultPos.x, 0.0f});
    }
    if (GameObject* icon = m_realityIcon.Get())
    {
        icon->SetActive(!locked);
    }
    if (GameObject* padlock = m_realityLockIcon.Get())
    {
        padlock->SetActive(locked);
    }
}

void SectionSelectScreen::GotoPopup(Popups::Type popupType)
{
    UIController* ui = FindUIController();
    RectTransform* root = m_popupRoot.Get();
    if (ui == nullptr || root == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": no UI controller or popup root; the popup ",
                          Popups::TypeName(popupType), " is not shown"));
        return;
    }
    // Passes the x captured at rest, not the current one, since the root may already be slid aside
    // by an open popup.
    ui->ShowPopup(popupType, *root, m_popupRootX, nullptr);
}

void SectionSelectScreen::MoveToOriginalLevelSelect()
{
    if (LevelSelectScreen* levelSelect = LevelSelectScreen::Find())
    {
        levelSelect->SetSection(GameData::SECTION::ORIGINAL);
    }
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIAndThenShowScreen(UIController::ScreenType::LevelSelect, FADE_DURATION);
    }
}

void SectionSelectScreen::MoveToRealityLevelSelect()
{
    // Checked before the level select is touched, so a refused move leaves its current section as
    // it was.
    if (RealitySectionLock::IsLocked())
    {
        return;
    }
    if (LevelSelectScreen* levelSelect = LevelSelectScreen::Find())
    {
        levelSelect->SetSection(GameData::SECTION::REALITY);
    }
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIAndThenShowScreen(UIController::ScreenType::LevelSelect, FADE_DURATION);
    }
}

bool SectionSelectScreen::HandleBackPressed()
{
    // The handler is registered once and not per Show, so it can be asked while the screen is
    // hidden; false then passes the action on.
    if (!GetGameObject().ActiveInHierarchy())
    {
        return false;
    }
    if (UIController* ui = FindUIController(); ui && ui->PopupsShowing())
    {
        return false; // the popup layer closes itself first
    }
    // An empty std::function throws when called, so it is tested first.
    if (const std::function<void()>& quit = QuitHandler())
    {
        quit();
    }
    else
    {
        Log::Warning("SectionSelectScreen: no quit handler in this run; the back action does nothing");
    }
    // Also true without a quit handler: the action counts as used up and goes no further.
    return true;
}

} // namespace tw
