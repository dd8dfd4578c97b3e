/*
 * Runs the level select from entry to exit: it builds its helpers once, prepares the pages of the
 * chosen section on each show, and leads on to a level intro, a popup or the section select.
 * SetSection only records a choice; the next Show turns it into pages, background and scroll
 * position, and the end of the entry animation scrolls to the remembered area. The scroll
 * controller's lock is shared by the intro transition, the popups and the boot progress, so each
 * path that takes it relies on a callback or a later Show to release it. Navigation events are
 * handled the same way: off while the pages are in use, on for popups and after the screen is
 * disabled.
 */
#include "ui/screens/LevelSelectScreen.h"

#include "data/ContinueController.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "input/HardwareBackButton.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "services/GameServicesController.h"
#include "ui/BackgroundImage.h"
#include "ui/UICachePosition.h"
#include "ui/UIController.h"
#include "ui/screens/AreaLevelButton.h"
#include "ui/screens/LevelAreaUI.h"
#include "ui/screens/LevelSelectAreaUIs.h"
#include "ui/screens/LevelSelectLines.h"
#include "ui/screens/LevelSelectMenuButtons.h"
#include "ui/screens/LevelSelectScreenIdleAnimation.h"
#include "ui/screens/LevelSelectScreenProgress.h"
#include "ui/screens/LevelSelectScreenScrollControl.h"
#include "ui/screens/LevelSelectScreenScrollController.h"
#include "ui/screens/LevelSelectShowTransition.h"
#include "ui/screens/LevelSelectToIntroTransition.h"
#include "util/SceneObjectExtension.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace tw
{

namespace
{
UIController* FindUIController()
{
    return GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr;
}

GameData* FindGameData()
{
    return GameController::Instance() ? GameController::Instance()->GetGameData() : nullptr;
}

// Lets Pages() return a reference before the area UIs exist; the vector is static so that the
// reference stays valid after the call.
const std::vector<Ref<LevelAreaUI>>& NoPages()
{
    static const std::vector<Ref<LevelAreaUI>> s_none;
    return s_none;
}
} // namespace

// Constructor and destructor are defined here because the header only forward-declares the classes
// held by unique_ptr, and destroying those needs the complete types.
LevelSelectScreen::LevelSelectScreen() = default;
LevelSelectScreen::~LevelSelectScreen() = default;

void LevelSelectScreen::Describe(TypeDescriptor<LevelSelectScreen>& d)
{
    d.Field("m_areaUI", &LevelSelectScreen::m_areaUI);
    d.Field("m_backgroundImage", &LevelSelectScreen::m_backgroundImage);
    d.Field("m_lines", &LevelSelectScreen::m_lines);
    d.Field("m_areaTitleText", &LevelSelectScreen::m_areaTitleText);
    d.Field("m_areaTitleBacking", &LevelSelectScreen::m_areaTitleBacking);
    d.Field("m_buttonsRoot", &LevelSelectScreen::m_buttonsRoot);
    d.Field("m_transitionFadeImage", &LevelSelectScreen::m_transitionFadeImage);
    d.Field("m_transitionRoot", &LevelSelectScreen::m_transitionRoot);
    d.Field("m_popupTransitionRoot", &LevelSelectScreen::m_popupTransitionRoot);
    d.Field("m_canvasScaler", &LevelSelectScreen::m_canvasScaler);
    d.Field("m_bootProgress", &LevelSelectScreen::m_bootProgress);
    d.Field("m_blackSectionBackgroundColour", &LevelSelectScreen::m_blackSectionBackgroundColour);
    d.Field("m_blackBackgroundSprite", &LevelSelectScreen::m_blackBackgroundSprite);
    d.Field("m_realityBackgroundSprite", &LevelSelectScreen::m_realityBackgroundSprite);
    d.Field("m_continuesButton", &LevelSelectScreen::m_continuesButton);
    d.Field("m_pagesRoot", &LevelSelectScreen::m_pagesRoot);
    d.Field("m_pageDesignWidth", &LevelSelectScreen::m_pageDesignWidth);
    d.Field("m_pageDesignCentreX", &LevelSelectScreen::m_pageDesignCentreX);
    d.Field("m_menuColumnWidth", &LevelSelectScreen::m_menuColumnWidth);
}

void LevelSelectScreen::Awake()
{
    // The first page is an instance of the page template inside this screen, and the canvas
    // scaler is the UI root's: neither can be referred to from this screen's own template.
    if (!m_areaUI)
    {
        m_areaUI = GetGameObject().GetComponentInChildren<LevelAreaUI>(true);
    }
    if (const BackgroundImage* background = m_backgroundImage.Get())
    {
        if (const Image* image = background->GetGameObject().GetComponent<Image>())
        {
            // Kept before Show can paint the BLACK section's colour over it, so the other sections
            // can get the authored colour back.
            m_originalSectionColour = image->GetColor();
        }
    }
}

void LevelSelectScreen::Start()
{
    // Show calls FirstFrame too, so the setup happens at whichever of the two comes first.
    FirstFrame();
}

LevelSelectScreen* LevelSelectScreen::Find()
{
    UIController* ui = FindUIController();
    return ui ? dynamic_cast<LevelSelectScreen*>(ui->FindScreen(UIController::ScreenType::LevelSelect))
              : nullptr;
}

void LevelSelectScreen::OnDisable()
{
    if (EventSystem* events = EventSystem::Current())
    {
        // Undoes what Show switched off, so that the arrows and the d-pad navigate again on other
        // screens.
        events->SetSendNavigationEvents(true);
    }
}

void LevelSelectScreen::OnDestroy()
{
    // These helpers were given this screen or callbacks that capture it, so they are dropped
    // before the screen goes away.
    m_idleTransition.reset();
    m_introTransition.reset();
    m_showTransition.reset();
}

void LevelSelectScreen::FirstFrame()
{
    if (m_started)
    {
        return;
    }
    // Set before the setup begins, so the setup runs once however often Start and Show call in;
    // Update also waits for this flag.
    m_started = true;
    if (!m_canvasScaler)
    {
        if (const UIController* ui = FindUIController())
        {
            m_canvasScaler = ui->GetCanvasScaler();
        }
    }
    if (LevelSelectLines* lines = m_lines.Get())
    {
        // Comes after the lookup above, so the lines get the UI root's scaler when none was
        // authored.
        lines->SetCanvasScaler(m_canvasScaler.Get());
    }
    LevelAreaUI* page = m_areaUI.Get();
    RectTransform* pageRect = page ? page->GetGameObject().GetComponent<RectTransform>() : nullptr;
    RectTransform* scrollRoot = pageRect ? pageRect->ParentRectTransform() : nullptr;
    GameData* data = FindGameData();
    const float pageSize = pageRect ? pageRect->Height() : 0.0f;
    if (!page || !scrollRoot || !m_lines)
    {
        Log::Error(Concat(GetGameObject().Name(),
                          ": the level select has no page, scroll root or lines; it shows nothing"));
    }

    // Added even when there is no scroll root, because the idle animation below takes the
    // controller by reference. Only Init depends on the root.
    m_scrollController = GetGameObject().AddComponent<LevelSelectScreenScrollController>();
    if (scrollRoot)
    {
        // The count covers the areas of all sections; Show later resets the controller to the
        // number of pages in the current section.
        m_scrollController->Init(*scrollRoot, m_backgroundImage.Get(),
                                 data ? static_cast<int>(data->Areas().size()) : 0, pageSize);
    }
    SetUpScrollControl();

    RectTransform* buttonsRect =
        m_buttonsRoot ? m_buttonsRoot->GetGameObject().GetComponent<RectTransform>() : nullptr;
    CanvasGroup* continuesGroup =
        m_continuesButton ? m_continuesButton->GetComponent<CanvasGroup>() : nullptr;
    m_idleTransition = std::make_unique<LevelSelectScreenIdleAnimation>(
        m_areaTitleText.Get(), buttonsRect, *m_scrollController, *this, continuesGroup);
    m_introTransition = std::make_unique<LevelSelectToIntroTransition>(
        FindIntroLevelCircle(), m_transitionRoot.Get(), m_transitionFadeImage.Get(), m_lines.Get(),
        m_canvasScaler.Get(), [this] { ShowLevelIntro(); });
    m_showTransition = std::make_unique<LevelSelectShowTransition>(m_transitionFadeImage.Get(), m_lines.Get(),
                                                                   [this] { OnShowAnimationComplete(); });
    if (const RectTransform* popupRoot = m_popupTransitionRoot.Get())
    {
        // The resting x is read once, before any popup is opened from here, and is handed to
        // ShowPopup each time.
        m_popupRootX = popupRoot->AnchoredPosition().x;
    }
    // The listener holds a Ref instead of a bare pointer, so once the screen is gone it answers
    // false and the back action is not consumed.
    HardwareBackButton::RegisterListener([self = Ref<LevelSelectScreen>(this)]
                                         { return self && self->HandleBackPressed(); });
    if (page && m_lines && data)
    {
        // Without a page, lines or game data this stays null, and Pages() then gives an empty
        // list.
        m_areaUIs = std::make_unique<LevelSelectAreaUIs>(*page, *m_lines, pageSize, *data);
    }
    // The flag is already set if SetSection ran before this first frame; that choice must not be
    // replaced by the default.
    if (!m_scrollerResetRequired)
    {
        SetSection(GameData::SECTION::ORIGINAL);
    }
    if (ContinueController* continues =
            GameController::Instance() ? GameController::Instance()->GetContinueController() : nullptr)
    {
        m_continuesConnection = continues->NumContinuesChanged.Subscribe([this] { RefreshContinuesText(); });
    }
}

void LevelSelectScreen::SetUpScrollControl()
{
    LevelSelectScreenScrollControl* control = GetGameObject().GetComponent<LevelSelectScreenScrollControl>();
    const LevelAreaUI* page = m_areaUI.Get();
    const RectTransform* pageRect = page ? page->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (control)
    {
        control->SetScrollRoot(pageRect ? pageRect->ParentRectTransform() : nullptr);
    }
}

// Every step may come up empty: no UI controller, no intro screen, no circle. The null that
// results makes GotoLevelIntro use the plain fade.
RectTransform* LevelSelectScreen::FindIntroLevelCircle() const
{
    const UIController* ui = FindUIController();
    const GameObject* intro = ui ? ui->FindScreenObject(UIController::ScreenType::LevelIntro) : nullptr;
    GameObject* circle = intro ? SceneObjectExtension::FindChild(*intro, INTRO_LEVEL_CIRCLE, true) : nullptr;
    return circle ? circle->GetComponent<RectTransform>() : nullptr;
}

// Takes effect at the next Show, not on pages already visible. It also replaces the area to scroll
// to, so SetAreaToScrollTo must be called after it to have its way.
void LevelSelectScreen::SetSection(GameData::SECTION section)
{
    // NUM_SECTIONS is the end of the range and not a section, hence the >= comparison.
    if (section < GameData::SECTION::ORIGINAL || section >= GameData::SECTION::NUM_SECTIONS)
    {
        Log::Error(
            Concat("Level select: section ", static_cast<int>(section), " is none; ORIGINAL is shown"));
        section = GameData::SECTION::ORIGINAL;
    }
    m_currentSection = section;
    m_scrollerResetRequired = true;
    const GameData* data = FindGameData();
    m_areaToScrollTo = data ? data->MostRecentlyUnlockedArea(section) : nullptr;
}

// The idle animation does not count. Before FirstFrame neither transition exists and the answer is
// false.
bool LevelSelectScreen::Transitioning() const
{
    return (m_introTransition && m_introTransition->Transitioning()) ||
           (m_showTransition && m_showTransition->Transitioning());
}

const std::vector<Ref<LevelAreaUI>>& LevelSelectScreen::Pages() const
{
    return m_areaUIs ? m_areaUIs->UIs() : NoPages();
}

LevelAreaUI* LevelSelectScreen::CurrentPage() const
{
    const std::vector<Ref<LevelAreaUI>>& pages = Pages();
    const int page = m_scrollController ? m_scrollController->Page() : 0;
    // The scroller's page can lie outside the list, for instance page 0 of an empty one, so
    // callers must expect null.
    return page >= 0 && page < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(page)].Get()
                                                              : nullptr;
}

// The order matters: the area UIs are reset to the section first, since the scroller's page count,
// the current page and the entry transition are all taken from them. The boot check comes last
// because its lock has to outlast the Unlock further up.
void LevelSelectScreen::Show()
{
    FirstFrame();
    // Allows the back action again after an earlier visit ended with it.
    m_leaving = false;
    if (m_introTransition)
    {
        m_introTransition->Reset();
    }
    if (m_showTransition)
    {
        m_showTransition->Reset();
    }
    if (m_idleTransition)
    {
        m_idleTransition->SetOut();
    }
    if (UIController* ui = FindUIController())
    {
        ui->FadeUpUI(nullptr, FADE_DURATION);
    }
    if (EventSystem* events = EventSystem::Current())
    {
        // The arrows and the d-pad turn the pages here.
        events->SetSendNavigationEvents(false);
    }
    if (m_areaUIs)
    {
        // From here on Pages() answers for the current section.
        m_areaUIs->Reset(m_currentSection);
        for (const Ref<LevelAreaUI>& page : m_areaUIs->AllUIs())
        {
            if (UICachePosition* cache =
                    page ? page->GetGameObject().GetComponentInChildren<UICachePosition>(true) : nullptr)
            {
                // Positions are saved for all the area UIs, not just this section's, and before
                // the pages are shown or the entry transition starts.
                cache->SavePosition();
            }
        }
    }
    if (BackgroundImage* background = m_backgroundImage.Get())
    {
        // One branch is a temporary string, so the whole expression yields a temporary copy;
        // binding it to a const reference keeps it alive to the end of this block.
        const std::string& spriteName = m_currentSection == GameData::SECTION::BLACK ? m_blackBackgroundSprite
                                        : m_currentSection == GameData::SECTION::REALITY
                                            ? m_realityBackgroundSprite
                                            : std::string();
        const Sprite* sprite = spriteName.empty() ? nullptr : SpriteAtlas::Shared().Find(spriteName);
        // Sections other than BLACK and REALITY, or an unnamed sprite, pass null here, so an
        // override from an earlier section is not carried along.
        background->SetOveriddeSprite(sprite);
        if (Image* image = background->GetGameObject().GetComponent<Image>())
        {
            image->SetColor(m_currentSection == GameData::SECTION::BLACK ? m_blackSectionBackgroundColour
                                                                         : m_originalSectionColour);
        }
    }
    FitPagesToWidth();
    LevelSelectScreenScrollController* scroller = m_scrollController.Get();
    // Only a call to SetSection asks for the reset. Coming back from a level without one leaves
    // the scroller on the page it was on.
    if (scroller && m_scrollerResetRequired)
    {
        scroller->Reset(static_cast<int>(Pages().size()));
        m_scrollerResetRequired = false;
    }
    if (scroller)
    {
        // Releases the lock that GotoLevelIntro took when the screen was left.
        scroller->Unlock();
    }
    const std::vector<Ref<LevelAreaUI>>& pages = Pages();
    const int current = scroller ? scroller->Page() : 0;
    for (size_t i = 0; i < pages.size(); ++i)
    {
        if (LevelAreaUI* page = pages[i].Get())
        {
            page->Show(static_cast<int>(i) == current);
        }
    }
    if (LevelSelectLines* lines = m_lines.Get())
    {
        lines->SetAlpha(1.0f);
    }
    if (m_showTransition)
    {
        // Its end calls OnShowAnimationComplete, which shows the gold and scrolls to the
        // remembered area.
        m_showTransition->StartTransition(CurrentPage(), SHOW_TRANSITION_DURATION);
    }
    if (LevelSelectMenuButtons* buttons = m_buttonsRoot.Get())
    {
        buttons->Show();
    }
    RefreshContinuesText();
    SwitchFromBossMusicIfPlaying();
    if (LevelSelectScreenProgress* progress = m_bootProgress.Get())
    {
        progress->Initialise(
            [self = Ref<LevelSelectScreen>(this)]
            {
                if (self)
                {
                    self->OnBootProgressComplete();
                }
            });
        // Asked after Initialise, so pages are held still only while the progress is unfinished;
        // OnBootProgressComplete unlocks them.
        if (!progress->Complete() && scroller)
        {
            scroller->Lock();
        }
    }
}

// Called every frame as well as from Show, so it returns early while the width is unchanged.
// m_fittedWidth starts at -1, which makes the first call do the work.
void LevelSelectScreen::FitPagesToWidth()
{
    RectTransform* pagesRoot = m_pagesRoot.Get();
    const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
    if (!pagesRoot || !own)
    {
        return;
    }
    const float width = own->Width();
    if (width == m_fittedWidth)
    {
        return;
    }
    m_fittedWidth = width;
    // The page's content beside the menu column, centred in what is left when it is too narrow.
    const float available = width - 2.0f * m_menuColumnWidth;
    const float besideColumn = width - m_menuColumnWidth - COLUMN_MARGIN;
    // Centred when it fits between two column widths; otherwise beside the column, as large as fits.
    m_pagesScale = 1.0f;
    if (m_pageDesignWidth > 0.0f && available < m_pageDesignWidth)
    {
        // With a design width of 800, a column of 140 and the margin of 20, a width of 600 gives
        // 440 / 800 = 0.55. A width of 1000 leaves 720 between two columns, too little to centre
        // in, yet 840 / 800 is clamped to 1 and the pages stay unscaled. The lower bound is
        // reached at a width of 400; below it the pages shrink no further.
        m_pagesScale = std::clamp(besideColumn / m_pageDesignWidth, 0.3f, 1.0f);
    }
    float x = 0.0f;
    float y = 0.0f;
    if (m_pagesScale < 1.0f)
    {
        // Beside the column, and the first page down at the bottom edge: the pages above show.
        const float room = width - m_menuColumnWidth;
        // Centres the content in the strip left of the column. For a width of 600 and a column of
        // 140 the room is 460, so x is -300 + 230 = -70; an off-centre page content shifts it by
        // its own offset, scaled.
        x = -0.5f * width + 0.5f * room - m_pageDesignCentreX * m_pagesScale;
        // Scaling about the centre lifts the bottom edge, and this moves it back down: at height
        // 1000 and scale 0.55 a page is 550 high, and y = -225 puts its lower edge at -500.
        y = -0.5f * own->Height() * (1.0f - m_pagesScale);
    }
    pagesRoot->GetTransform().SetLocalScale(Vector3(m_pagesScale, m_pagesScale, 1.0f));
    pagesRoot->SetAnchoredPosition({x, y});
}

void LevelSelectScreen::Update()
{
    if (!m_started)
    {
        return;
    }
    // Repeated here so that a rotated or resized window is fitted while the screen is open.
    FitPagesToWidth();
    if (m_idleTransition)
    {
        m_idleTransition->Update();
    }
    // Runs after the idle animation, which works on the title, so the backing copies this frame's
    // alpha and not the last one's.
    FollowTitleWithBacking();
    if (Graphic* fade = m_transitionFadeImage.Get())
    {
        // A clear full-screen image still costs a blended pass on a software rasteriser.
        fade->SetEnabled(fade->Alpha() > 0.0f);
    }
    // Enter (or the controller's A) opens the page's next level to play.
    const InputSystem& input = InputSystem::Current();
    const Gamepad* pad = input.CurrentGamepad();
    const bool submit = input.WasPressedThisFrame(Key::Enter) ||
                        input.WasPressedThisFrame(Key::NumpadEnter) ||
                        (pad && pad->WasPressedThisFrame(GamepadButton::South));
    const LevelSelectScreenScrollController* scroller = m_scrollController.Get();
    // Submit is ignored while anything else has the screen: a fade out, a transition, a locked or
    // moving scroller, or an open popup.
    if (submit && !m_leaving && !Transitioning() && scroller && !scroller->Locked() && scroller->Idle() &&
        !(FindUIController() && FindUIController()->PopupsShowing()))
    {
        if (const LevelAreaUI* page = CurrentPage())
        {
            for (const Ref<AreaLevelButton>& button : page->LevelButtons())
            {
                // The button that shows the cursor counts as the next level. The loop stops at the
                // first one, so a press opens at most one level.
                if (button && button->GetGameObject().ActiveInHierarchy() && button->CursorShown())
                {
                    button->OnPressed();
                    break;
                }
            }
        }
    }
}

void LevelSelectScreen::FollowTitleWithBacking()
{
    Graphic* backing = m_areaTitleBacking.Get();
    Text* title = m_areaTitleText.Get();
    RectTransform* backingRect = backing ? backing->GetRectTransform() : nullptr;
    const RectTransform* titleRect = title ? title->GetRectTransform() : nullptr;
    if (!backingRect || !titleRect)
    {
        return;
    }
    backing->SetAlpha(title->Alpha());
    // The backing's height serves as its padding, which leaves half of it at each end of the name.
    // With a height of 40, a name 200 wide asks for 240; a title rect 220 wide limits that to 220
    // + 8 = 228.
    const float padding = backingRect->SizeDelta().y;
    const float width =
        std::min(title->Layout().preferredWidth + padding, titleRect->Width() + padding * 0.2f);
    // Skips the resize on frames where the width has not changed.
    if (backingRect->SizeDelta().x != width)
    {
        backingRect->SetSizeDelta({width, backingRect->SizeDelta().y});
    }
}

// Starts the way to the intro for a pressed button. The level data is moved into exactly one of
// the two calls, as the fade path returns before SetLevel.
void LevelSelectScreen::GotoLevelIntro(std::shared_ptr<LevelData> levelData,
                                       AreaLevelButton& triggeringButton)
{
    if (LevelSelectScreenScrollController* scroller = m_scrollController.Get())
    {
        // Keeps the pages still under the zooming button; the next Show unlocks them.
        scroller->Lock();
    }
    GameController* game = GameController::Instance();
    if (m_introTransition)
    {
        // Looked up anew on each press, so a circle that could not be found during FirstFrame can
        // still be used.
        m_introTransition->SetTarget(FindIntroLevelCircle());
    }
    if (!m_introTransition || !m_introTransition->HasTarget())
    {
        // No circle on the intro screen to land on: a plain fade.
        if (game)
        {
            game->FadeUIAndGotoLevelIntro(std::move(levelData));
        }
        return;
    }
    if (game)
    {
        // The level is set before the transition starts, because the transition's callback,
        // ShowLevelIntro, brings up the intro without passing any level.
        game->SetLevel(std::move(levelData));
    }
    m_introTransition->StartTransition(triggeringButton, CurrentPage(), INTRO_TRANSITION_DURATION);
}

void LevelSelectScreen::GotoSettings()
{
    GotoPopup(Popups::Type::Settings);
}

void LevelSelectScreen::GotoInfo()
{
    GotoPopup(Popups::Type::Info);
}

void LevelSelectScreen::GotoEvent()
{
    GotoPopup(Popups::Type::Event);
}

void LevelSelectScreen::GotoPopup(Popups::Type popupType)
{
    UIController* ui = FindUIController();
    RectTransform* root = m_popupTransitionRoot.Get();
    if (!ui || !root)
    {
        Log::Error(Concat(GetGameObject().Name(), ": no UI controller or popup root; the popup ",
                          Popups::TypeName(popupType), " is not shown"));
        return;
    }
    const Popups* popups = ui->GetPopups();
    LevelSelectScreenScrollController* scroller = m_scrollController.Get();
    // The lock is taken only for a popup that can be found, since it is the callback below that
    // gives it back.
    if (scroller && popups && popups->FindPopup(popupType))
    {
        // Unlocked again once the screen has slid back.
        scroller->Lock();
        if (EventSystem* events = EventSystem::Current())
        {
            // The popup needs the arrows and the d-pad for its own controls while it is open.
            events->SetSendNavigationEvents(true);
        }
    }
    ui->ShowPopup(popupType, *root, m_popupRootX,
                  [self = Ref<LevelSelectScreen>(this)]
                  {
                      if (!self)
                      {
                          return;
                      }
                      if (LevelSelectScreenScrollController* s = self->m_scrollController.Get())
                      {
                          const LevelSelectScreenProgress* gate = self->m_bootProgress.Get();
                          // A popup can be closed before the boot progress is done; the pages then
                          // stay locked until OnBootProgressComplete.
                          if (!gate || gate->Complete())
                          {
                              s->Unlock();
                          }
                      }
                      // If the screen has been disabled meanwhile, OnDisable has already turned
                      // the events on for whatever is shown now, and they must stay on.
                      if (EventSystem* events = EventSystem::Current();
                          events && self->GetGameObject().ActiveInHierarchy())
                      {
                          events->SetSendNavigationEvents(false);
                      }
                  });
}

void LevelSelectScreen::GotoAchievements()
{
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
    if (GameServicesController* services =
            GameController::Instance() ? GameController::Instance()->GetGameServices() : nullptr)
    {
        services->ShowAchievements();
    }
}

// Goes through the button's own press handling on the bottom page. Nothing happens if the section
// has no pages or that page has no buttons.
void LevelSelectScreen::GotoFirstLevel()
{
    const std::vector<Ref<LevelAreaUI>>& pages = Pages();
    const LevelAreaUI* first = pages.empty() ? nullptr : pages.front().Get();
    if (first && !first->LevelButtons().empty() && first->LevelButtons().front())
    {
        first->LevelButtons().front()->OnPressed();
    }
}

// Called by the intro transition. The intro is requested first and the transition reset
// afterwards, so it is not wound back before the change of screen.
void LevelSelectScreen::ShowLevelIntro()
{
    if (UIController* ui = FindUIController())
    {
        ui->ShowScreen(UIController::ScreenType::LevelIntro);
    }
    if (m_introTransition)
    {
        m_introTransition->Reset();
    }
}

void LevelSelectScreen::OnShowAnimationComplete()
{
    if (LevelAreaUI* page = CurrentPage())
    {
        page->ShowGold();
    }
    // Takes the area and clears it in one step, so it is scrolled to once; a later entry needs a
    // new SetSection or SetAreaToScrollTo.
    LevelAreaData* area = std::exchange(m_areaToScrollTo, nullptr);
    const GameData* data = FindGameData();
    LevelSelectScreenScrollController* scroller = m_scrollController.Get();
    if (!area || !data || !scroller)
    {
        return;
    }
    const int global = data->AreaIndex(area);
    // AreaIndex counts through all sections, while the scroller counts pages within one, so the
    // index is converted. An unknown area gives a negative index and page -1.
    const int page = global >= 0 ? GameData::AreaWithinSectionIdx(global) : -1;
    // The negative index is tested first, which keeps it out of SectionFromAreaIdx. Pages count
    // from 0, so a page equal to NumPages() is already one too many.
    if (global < 0 || GameData::SectionFromAreaIdx(global) != m_currentSection ||
        page >= scroller->NumPages())
    {
        Log::Warning(Concat("Level select: the area to scroll to (", area->Name(),
                            ") is not a page of this section; ", "the page stays"));
        return;
    }
    scroller->ScrollToArea(page);
}

void LevelSelectScreen::OnBootProgressComplete()
{
    if (LevelSelectScreenScrollController* scroller = m_scrollController.Get())
    {
        scroller->Unlock();
    }
}

// Runs on each show and whenever the number of continues changes; without a controller or a text
// the indicator is left as it is.
void LevelSelectScreen::RefreshContinuesText()
{
    const ContinueController* continues =
        GameController::Instance() ? GameController::Instance()->GetContinueController() : nullptr;
    GameObject* indicator = m_continuesButton.Get();
    Text* text = indicator ? indicator->GetComponentInChildren<Text>(true) : nullptr;
    if (!continues || !text)
    {
        return;
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), continues->NumContinues());
    // to_chars writes no terminator, so the length comes from the end pointer: 42 gives two
    // characters.
    text->SetText(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

void LevelSelectScreen::SwitchFromBossMusicIfPlaying()
{
    PlaylistController& playlist = AudioSystem::Current().Playlist();
    // Any other clip plays on, so entering this screen does not restart music that already fits.
    if (playlist.CurrentClipName() == BOSS_CLIP)
    {
        playlist.TriggerClip(AFTER_BOSS_CLIP);
    }
}

// True means the back action was used up here, false leaves it to others. An entry animation does
// not hold it up; only a running intro transition or an earlier back press does.
bool LevelSelectScreen::HandleBackPressed()
{
    if (!GetGameObject().ActiveInHierarchy())
    {
        return false;
    }
    UIController* ui = FindUIController();
    if (ui && ui->PopupsShowing())
    {
        return false; // the popup layer closes itself first
    }
    if (m_leaving || (m_introTransition && m_introTransition->Transitioning()))
    {
        return true; // already on the way out
    }
    // Set before the fade starts, so further presses during it are swallowed and the fade is not
    // started twice. Show clears it.
    m_leaving = true;
    if (ui)
    {
        ui->FadeDownUIAndThenShowScreen(UIController::ScreenType::SectionSelect, FADE_DURATION);
    }
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
    return true;
}

} // namespace tw
