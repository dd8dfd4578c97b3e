/*
 * Works out what the level complete screen offers after a win and carries out what the player
 * picks. A level reset clears the remembered unlocks and notes the medal held so far; unlock
 * events and the success event then refresh the next target and its button, in whichever order
 * they come. Success also asks for the screen to be shown, and Show plays the entrance with the
 * old and new medal. The ways out to another level, a restart or the level select share
 * m_transitioningOut: the first one taken sets it, further presses are ignored, and Show clears
 * it.
 */
#include "ui/screens/LevelCompleteScreen.h"

#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/PlayerProgress.h"
#include "data/SceneData.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "game/Timer.h"
#include "level/Level.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/services/RateBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/GameServicesController.h"
#include "ui/BackButtonChain.h"
#include "ui/UICachePosition.h"
#include "ui/UIController.h"
#include "ui/screens/LevelCompleteLevel.h"
#include "ui/screens/LevelCompleteLevels.h"
#include "ui/screens/LevelCompleteScreenTransition.h"
#include "ui/screens/LevelResultHandover.h"
#include "ui/screens/MenuButtonsLayout.h"
#include "util/SceneObjectExtension.h"

#include <cstdio>
#include <utility>

namespace tw
{

namespace
{
void PlayPressed()
{
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
}

// Null while there is no game controller, so callers have to test the result.
GameData* Data()
{
    GameController* controller = GameController::Instance();
    return controller ? controller->GetGameData() : nullptr;
}

// The area after `level`'s when `level` is its area's gold run; otherwise none.
LevelAreaData* AreaAfterGoldRun(const LevelData* level)
{
    GameData* data = Data();
    if (data == nullptr || level == nullptr || !level->IsGoldBossLevel())
    {
        return nullptr;
    }
    return data->NextArea(level->Area());
}

// Unlock events hand over a plain reference, while the screen keeps a shared pointer. The area's
// own pointer is fetched by index, because a new shared_ptr made from the address would be a
// second, independent owner and delete the level twice. A level without an area gives null.
std::shared_ptr<LevelData> Shared(const LevelData& level)
{
    const LevelAreaData* area = level.Area();
    return area ? area->SharedLevel(level.LevelInAreaIndex()) : nullptr;
}
} // namespace

LevelCompleteScreen::LevelCompleteScreen() = default;
LevelCompleteScreen::~LevelCompleteScreen() = default;

// The scaler, the intro circle and the level select levels may be left unset: Scaler,
// IntroScreenCircle and Initialise look for them elsewhere.
void LevelCompleteScreen::Describe(TypeDescriptor<LevelCompleteScreen>& d)
{
    d.Field("m_timeText", &LevelCompleteScreen::m_timeText);
    d.Field("m_nextButtonText", &LevelCompleteScreen::m_nextButtonText);
    d.Field("m_unlockedText", &LevelCompleteScreen::m_unlockedText);
    d.Field("m_levels", &LevelCompleteScreen::m_levels);
    d.Field("m_scaler", &LevelCompleteScreen::m_scaler);
    d.Field("m_introScreenCircle", &LevelCompleteScreen::m_introScreenCircle);
    d.Field("m_levelSelectLevels", &LevelCompleteScreen::m_levelSelectLevels);
    d.Field("m_buttonTransforms", &LevelCompleteScreen::m_buttonTransforms);
    d.Field("m_popupRoot", &LevelCompleteScreen::m_popupRoot);
    d.Field("m_nextButton", &LevelCompleteScreen::m_nextButton);
    d.Field("m_restartButton", &LevelCompleteScreen::m_restartButton);
    d.Field("m_menuButton", &LevelCompleteScreen::m_menuButton);
    d.Field("m_achievementsButton", &LevelCompleteScreen::m_achievementsButton);
}

void LevelCompleteScreen::Awake()
{
    m_connections.emplace_back(
        Level::OnLevelInit.Subscribe([this](Level& level) { m_currentLevel = &level; }));
    m_connections.emplace_back(
        Level::OnLevelSuccess.Subscribe([this](Level& level) { HandleLevelSuccess(level); }));
    m_connections.emplace_back(
        Level::OnLevelReset.Subscribe([this](Level& level) { HandleLevelReset(level); }));
    // The spacing is measured here, before Show first lays the buttons out again. It is signed: a
    // first button at -100 and a second at -180 give a separation of -80. With fewer than two
    // buttons both values stay as they were.
    if (m_buttonTransforms.size() >= 2 && m_buttonTransforms[0] && m_buttonTransforms[1])
    {
        m_firstButtonPositionY = m_buttonTransforms[0]->AnchoredPosition().y;
        m_buttonSeparationY = m_buttonTransforms[1]->AnchoredPosition().y - m_firstButtonPositionY;
    }
    ConnectButton(m_nextButton, &LevelCompleteScreen::NextLevel);
    ConnectButton(m_restartButton, &LevelCompleteScreen::RestartLevel);
    ConnectButton(m_menuButton, &LevelCompleteScreen::GotoMainMenu);
    ConnectButton(m_achievementsButton, &LevelCompleteScreen::GotoAchievements);
    // The screen first shows after a win, so the unlocks of that win must already be heard.
    SubscribeToGameData();
}

void LevelCompleteScreen::ConnectButton(const Ref<Button>& button, void (LevelCompleteScreen::*action)())
{
    if (Button* b = button.Get())
    {
        m_connections.emplace_back(b->OnClick().Subscribe([this, action] { (this->*action)(); }));
    }
}

// Called from Awake, Initialise and each level reset, because the game data may not exist yet at
// the first tries. The flag is set once the data was found, so the retries go on until then and
// the handlers are not connected twice.
void LevelCompleteScreen::SubscribeToGameData()
{
    GameData* data = m_gameDataSubscribed ? nullptr : Data();
    if (data == nullptr)
    {
        return;
    }
    m_gameDataSubscribed = true;
    m_connections.emplace_back(
        data->OnLevelUnlocked.Subscribe([this](LevelData& level) { HandleLevelUnlocked(level); }));
    m_connections.emplace_back(
        data->OnAreaUnlocked.Subscribe([this](LevelAreaData& area) { HandleAreaUnlocked(area); }));
}

void LevelCompleteScreen::Start()
{
    Initialise();
}

// Reached from both Start and Show, since either may come first. The flag keeps the second call
// from building another transition and registering the screen and its handlers again.
void LevelCompleteScreen::Initialise()
{
    if (m_initialised)
    {
        return;
    }
    m_initialised = true;
    SubscribeToGameData();
    // The assigned object is tried first, then the level select screen. The result may still be
    // null and is passed to the transition like that.
    UICachePosition* levelSelectLevels =
        m_levelSelectLevels ? m_levelSelectLevels->GetGameObject().GetComponent<UICachePosition>() : nullptr;
    if (levelSelectLevels == nullptr)
    {
        UIController* ui = LevelResultHandover::UI();
        if (const GameObject* levelSelect =
                ui ? ui->FindScreenObject(UIController::ScreenType::LevelSelect) : nullptr)
        {
            levelSelectLevels = levelSelect->GetComponentInChildren<UICachePosition>(true);
        }
    }
    // Without a scaler m_transition stays null; Show, GotoLevel and GotoLevelSelectScreen each
    // test it and go on without the animation.
    if (CanvasScaler* scaler = Scaler())
    {
        m_transition =
            std::make_unique<LevelCompleteScreenTransition>(GetGameObject(), levelSelectLevels, *scaler);
    }
    else
    {
        Log::Error(
            Concat(GetGameObject().Name(), ": no canvas scaler; the screen shows without its animations"));
    }
    m_connections.emplace_back(LevelData::OnLevelNameRefreshed.Subscribe([this] { RefreshLocalisations(); }));
    BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed(); });
    // Remembered as the resting position that GotoPopup hands over with each popup.
    if (const RectTransform* root = m_popupRoot.Get())
    {
        m_popupRootDefaultX = root->AnchoredPosition().x;
    }
}

CanvasScaler* LevelCompleteScreen::Scaler() const
{
    if (CanvasScaler* scaler = m_scaler.Get())
    {
        return scaler;
    }
    const UIController* ui = LevelResultHandover::UI();
    if (CanvasScaler* scaler = ui ? ui->GetCanvasScaler() : nullptr)
    {
        return scaler;
    }
    // The UI root's own scaler, also before a game controller has booted.
    return GetGameObject().GetComponentInParent<CanvasScaler>();
}

// Looked up on each call and not stored. The result is null when there is no UI, no intro screen
// or no circle in it, and GotoLevel passes it on unchecked.
RectTransform* LevelCompleteScreen::IntroScreenCircle() const
{
    if (RectTransform* circle = m_introScreenCircle.Get())
    {
        return circle;
    }
    const UIController* ui = LevelResultHandover::UI();
    const GameObject* intro = ui ? ui->FindScreenObject(UIController::ScreenType::LevelIntro) : nullptr;
    const GameObject* circle = intro ? SceneObjectExtension::FindChild(*intro, "LevelCircle", true) : nullptr;
    return circle ? circle->GetComponent<RectTransform>() : nullptr;
}

// Null both when no level is current and when the level has no data. A non-null result therefore
// means that m_currentLevel is set as well, which Show relies on.
LevelData* LevelCompleteScreen::PlayedLevelData() const
{
    const Level* level = m_currentLevel.Get();
    return level ? level->Data() : nullptr;
}

// Prepares the screen for a new attempt: what an earlier win unlocked must not decide the next
// target of this one, and the row is bound to the level's area again.
void LevelCompleteScreen::HandleLevelReset(Level& level)
{
    m_currentLevel = &level;
    SubscribeToGameData();
    m_unlockedLevel = nullptr;
    m_unlockedArea = nullptr;
    if (Text* unlocked = m_unlockedText.Get())
    {
        unlocked->GetGameObject().SetActive(false);
    }
    LevelData* data = level.Data();
    if (LevelCompleteLevels* levels = m_levels.Get())
    {
        if (data && data->Area() == nullptr && data != m_loggedLevelWithoutArea)
        {
            m_loggedLevelWithoutArea = data; // once per level, not on every restart
            Log::Warning(Concat(GetGameObject().Name(), ": the level of scene ",
                                data->GetSceneData() ? data->GetSceneData()->Scene().Name : std::string("?"),
                                " belongs to no area; the row keeps what it showed"));
        }
        // The action holds a Ref and not `this`, and tests it before use, because the row's
        // entries keep it for later clicks.
        levels->Reset(data ? data->Area() : nullptr,
                      [self = Ref<LevelCompleteScreen>(this)](const std::shared_ptr<LevelData>& target)
                      {
                          if (self)
                          {
                              self->GotoLevel(target);
                          }
                      });
    }
    // The medal is read at the start of the attempt so that Show can compare it with the one just
    // earned. NoMedal stands when there is no game data or level data to ask.
    m_levelStartMedal = LevelData::Medal::NoMedal;
    if (GameData* gameData = Data(); gameData && data)
    {
        gameData->GetPlayerProgress()->CurrentMedalForLevel(*data, m_levelStartMedal);
    }
}

// The texts and the next target are filled in before the screen is requested, so it does not come
// up with those of the previous win.
void LevelCompleteScreen::HandleLevelSuccess(Level& level)
{
    m_currentLevel = &level;
    RefreshTimeText();
    RefreshNext();
    RefreshNextButton();
    LevelResultHandover::ShowInsteadOfHUD(UIController::ScreenType::LevelComplete);
}

void LevelCompleteScreen::HandleLevelUnlocked(LevelData& levelData)
{
    // One win can unlock several levels, and just one is kept. A gold run replaces whatever is
    // stored, a boss level replaces anything but a gold run, and a plain level is taken only when
    // nothing is stored. Plain, boss, gold ends with the gold run; gold, then boss, keeps the gold
    // run.
    const LevelData* stored = m_unlockedLevel.get();
    const bool replace = stored == nullptr || levelData.IsGoldBossLevel() ||
                         (levelData.IsBossLevel() && !stored->IsGoldBossLevel());
    if (replace)
    {
        m_unlockedLevel = Shared(levelData);
    }
    RefreshNext();
    RefreshNextButton();
}

void LevelCompleteScreen::HandleAreaUnlocked(LevelAreaData& areaData)
{
    // A later area replaces an earlier one, unlike the ranking used for levels.
    m_unlockedArea = &areaData;
    RefreshNext();
    RefreshNextButton();
}

void LevelCompleteScreen::RefreshLocalisations()
{
    RefreshNext();
    RefreshNextButton();
    RefreshTimeText();
}

// Sets at most one of m_nextLevel and m_nextArea, trying in this order: an unlocked boss level or
// gold run, an unlocked area, then the level that follows the played one. The first two also fill
// the unlocked text; an ordinary level unlock shows none. Without a played level both targets stay
// empty. RefreshNextButton has to run afterwards, as the button shows what was chosen here.
void LevelCompleteScreen::RefreshNext()
{
    m_nextLevel = nullptr;
    m_nextArea = nullptr;
    const LevelData* played = PlayedLevelData();
    if (played == nullptr)
    {
        return;
    }
    if (const LevelData* unlocked = m_unlockedLevel.get();
        unlocked && (unlocked->IsBossLevel() || unlocked->IsGoldBossLevel()))
    {
        if (unlocked->IsGoldBossLevel())
        {
            m_nextArea = played->Area(); // to the level select, to see the new gold run
        }
        else
        {
            m_nextLevel = m_unlockedLevel;
        }
        SetUnlockedText(unlocked->Name());
        return;
    }
    if (m_unlockedArea != nullptr)
    {
        m_nextArea = m_unlockedArea;
        SetUnlockedText(m_unlockedArea->Name());
        return;
    }
    GameData* data = Data();
    std::shared_ptr<LevelData> next = data ? data->NextLevel(played) : nullptr;
    // A gold run leads on to an area even if another level follows, and so does a boss level whose
    // next level is still locked. For such a boss level in the last area NextArea gives nothing,
    // and the played level's own area is used instead.
    if (played->IsGoldBossLevel() || (played->IsBossLevel() && next && next->IsLocked()) || !next)
    {
        m_nextArea = data ? data->NextArea(played->Area()) : nullptr;
        if (m_nextArea == nullptr)
        {
            m_nextArea = played->Area();
        }
        return;
    }
    m_nextLevel = std::move(next);
}

void LevelCompleteScreen::RefreshNextButton()
{
    Text* text = m_nextButtonText.Get();
    // The object switched on and off is the parent of the text, so the label and its button appear
    // together.
    GameObject* button = text ? SceneObjectExtension::GetParent(text->GetGameObject()) : nullptr;
    if (text == nullptr || button == nullptr)
    {
        return;
    }
    if (m_nextLevel)
    {
        text->SetText(m_nextLevel->Name());
    }
    else if (m_nextArea != nullptr)
    {
        text->SetText(m_nextArea->Name());
    }
    // With no target the old label stays in the text but is hidden with its parent.
    button->SetActive(m_nextLevel != nullptr || m_nextArea != nullptr);
}

void LevelCompleteScreen::RefreshTimeText()
{
    const Level* level = m_currentLevel.Get();
    Text* text = m_timeText.Get();
    if (level == nullptr || text == nullptr)
    {
        return;
    }
    // The scene comes from the level's data when it has any, otherwise from the level itself.
    const SceneData* scene = level->Data() ? level->Data()->GetSceneData() : level->GetSceneData();
    // The level counts down, so the time taken is the limit less what is left: a limit of 30 with
    // 12.34 left shows 17.66.
    const float taken = (scene ? scene->TimeLimit() : 0.0f) - level->TimeLeft();
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.2f", static_cast<double>(taken));
    const Localization& terms = Localization::Instance();
    text->SetText(Concat(terms.Translate("COMPLETED_IN"), " ", seconds, terms.Translate("SECONDS_ABV")));
}

// Once switched on, the text stays visible until the next level reset hides it.
void LevelCompleteScreen::SetUnlockedText(std::string_view unlockedEntityName)
{
    if (Text* unlocked = m_unlockedText.Get())
    {
        unlocked->SetText(Concat(unlockedEntityName, " ", Localization::Instance().Translate("UNLOCKED")));
        unlocked->GetGameObject().SetActive(true);
    }
}

// Initialise has to come first, because Show may run before Start and m_transition is created
// there. The transition is then reset before the new animation begins, and the exits are opened
// again at the end.
void LevelCompleteScreen::Show()
{
    Initialise();
    if (CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>())
    {
        group->SetAlpha(1.0f);
    }
    if (LevelCompleteLevels* levels = m_levels.Get())
    {
        levels->Refresh();
    }
    const Level* level = m_currentLevel.Get();
    const LevelData* played = PlayedLevelData();
    if (m_transition)
    {
        m_transition->Reset();
        if (played != nullptr)
        {
            // `level` needs no test of its own here, as `played` was read through the same
            // reference.
            const LevelData::Medal newMedal = played->DetermineMedalFromTimeLeft(level->TimeLeft());
            m_transition->DoPostLevelTransition(WIN_TRANSITION_TIME, *played, m_levelStartMedal, newMedal);
        }
    }
    // The rating prompt waits until the win animation has had its time. The callback captures
    // nothing of the screen and looks the controller up when it runs, so it works even if the
    // player has moved on by then.
    Timer::DelayedCall(WIN_TRANSITION_TIME,
                       []
                       {
                           GameController* controller = GameController::Instance();
                           if (RateBox* prompt = controller ? controller->GetRatingPrompt() : nullptr)
                           {
                               prompt->CountEvent();
                               prompt->ShowIfConditionsMet();
                           }
                       });
    // The achievements entry is there only where the UI has the view it opens.
    if (Button* achievements = m_achievementsButton.Get())
    {
        const UIController* ui = LevelResultHandover::UI();
        achievements->GetGameObject().SetActive(ui && ui->HasAchievementsView());
    }
    MenuButtonsLayout::RefreshButtonPositions(m_buttonTransforms, m_firstButtonPositionY, m_buttonSeparationY,
                                              static_cast<int>(GameData::SectionFromLevel(played)));
    m_transitioningOut = false;
}

void LevelCompleteScreen::NextLevel()
{
    if (m_transitioningOut)
    {
        return;
    }
    // RefreshNext fills at most one of the two, so the order of the tests does not hide a target.
    if (m_nextLevel)
    {
        GotoLevel(m_nextLevel);
    }
    else if (m_nextArea != nullptr)
    {
        GotoLevelSelectScreen(m_nextArea);
    }
    PlayPressed();
}

// Three steps are chained through callbacks: the controller starts the recording, then the UI
// fades down, then the level restarts and play resumes. The lambdas capture nothing of the screen
// and fetch the controller and the UI anew when they run.
void LevelCompleteScreen::RestartLevel()
{
    if (m_transitioningOut)
    {
        return;
    }
    m_transitioningOut = true;
    PlayPressed();
    const auto fadeAndRestart = []
    {
        UIController* ui = LevelResultHandover::UI();
        const auto restart = []
        {
            if (GameController* controller = GameController::Instance())
            {
                controller->RestartLevel();
            }
            LevelResultHandover::ReturnToPlay();
        };
        // With no UI there is nothing to fade, so the restart follows at once.
        if (ui == nullptr)
        {
            restart();
            return;
        }
        ui->FadeDownUI(restart, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    };
    if (GameController* controller = GameController::Instance())
    {
        controller->StartRecordingThen(fadeAndRestart);
    }
}

// Leads to the level select. After a gold run it passes the following area, so the player arrives
// where the game goes on; after other levels it passes null.
void LevelCompleteScreen::GotoMainMenu()
{
    if (m_transitioningOut)
    {
        return;
    }
    GotoLevelSelectScreen(AreaAfterGoldRun(PlayedLevelData()));
    PlayPressed();
}

// Neither tests nor sets m_transitioningOut, since it does not lead away through one of this
// screen's transitions.
void LevelCompleteScreen::GotoAchievements()
{
    GameController* controller = GameController::Instance();
    if (GameServicesController* services = controller ? controller->GetGameServices() : nullptr)
    {
        services->ShowAchievements();
    }
    PlayPressed();
}

// Shared by the next button and the entries of the row. Choosing the level just played restarts
// it, a level shown in the row opens with the animated change to its intro, and any other level
// uses the controller's fade.
void LevelCompleteScreen::GotoLevel(const std::shared_ptr<LevelData>& levelData)
{
    if (!levelData || m_transitioningOut)
    {
        return;
    }
    GameController* controller = GameController::Instance();
    const LevelData* played = PlayedLevelData();
    // This has to come before the flag is set below: RestartLevel tests the same flag and would
    // return without doing anything.
    if (levelData.get() == played || (controller && levelData.get() == controller->CurrentLevelData()))
    {
        RestartLevel();
        return;
    }
    m_transitioningOut = true;
    PlayPressed();
    const SceneData* scene = levelData->GetSceneData();
    Log::Info(
        Concat("LevelCompleteScreen: on to the intro of ", scene ? scene->Scene().Name : levelData->Name()));
    LevelCompleteLevel* entry = m_levels ? m_levels->FindLevel(levelData.get()) : nullptr;
    if (entry == nullptr || !m_transition || controller == nullptr)
    {
        // Not in this row (the next area's first level): the plain fade into its intro.
        if (controller)
        {
            controller->FadeUIAndGotoLevelIntro(levelData);
        }
        return;
    }
    // The level is set before the animation starts, while the callback merely shows the intro
    // screen, which by then belongs to the chosen level.
    controller->SetLevel(levelData);
    m_transition->DoIntroScreenTransition(LEVEL_INTRO_TRANSITION_TIME, *entry, IntroScreenCircle(),
                                          []
                                          {
                                              if (UIController* ui = LevelResultHandover::UI())
                                              {
                                                  ui->ShowScreen(UIController::ScreenType::LevelIntro);
                                              }
                                          });
}

// Sets the flag without testing it; NextLevel and GotoMainMenu have done that before they call.
void LevelCompleteScreen::GotoLevelSelectScreen(LevelAreaData* areaToScrollTo)
{
    m_transitioningOut = true;
    // Used both as the callback of the animation and directly when there is no transition, so the
    // level select opens either way.
    const auto show = [areaToScrollTo]
    {
        if (UIController* ui = LevelResultHandover::UI())
        {
            ui->ShowLevelSelectScreen(areaToScrollTo);
        }
    };
    if (!m_transition)
    {
        show();
        return;
    }
    m_transition->DoLevelSelectScreenTransition(MAIN_MENU_TRANSITION_TIME, show);
}

void LevelCompleteScreen::GotoPopup(Popups::Type popupType)
{
    LevelResultHandover::ShowPopup(GetGameObject(), popupType, m_popupRoot.Get(), m_popupRootDefaultX);
}

// Reports the press as handled even when GotoMainMenu ignored it because the screen is already on
// its way out.
bool LevelCompleteScreen::HandleBackPressed()
{
    GotoMainMenu();
    return true;
}

} // namespace tw
