/*
 * Drives the screen between picking a level and playing it. Show fills in the texts, resets the
 * transition and starts the opening; when that ends the level is loaded and revealed, and only
 * then does the AR toggle become usable. Start and back share one flag, m_transitioningOut, so the
 * first of them to be pressed wins. Start passes through the recording controller, if there is
 * one, before the level takes over. Delayed callbacks hold a Ref to the screen and test it, since
 * the screen may be gone when they run.
 */
#include "ui/screens/LevelIntroScreen.h"

#include "data/LevelData.h"
#include "data/SceneData.h"
#include "debug/DebugOptions.h"
#include "device/EquivalentDevice.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "level/Level.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/RecordingController.h"
#include "services/VideoButtons.h"
#include "ui/BackButtonChain.h"
#include "ui/UIController.h"

#include <string>
#include <vector>

namespace tw
{

namespace
{
// Null without a game controller, so callers test the result.
UIController* FindUIController()
{
    return GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr;
}

void PlayPressed()
{
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
}

// The chosen level; for a level scene started by itself (no choice made), the level that runs.
const LevelData* ShownLevel()
{
    const GameController* game = GameController::Instance();
    if (game == nullptr)
    {
        return nullptr;
    }
    if (const LevelData* chosen = game->CurrentLevelData())
    {
        return chosen;
    }
    // The running level counts only when nothing is chosen; a chosen level takes precedence even
    // if another one is still running.
    const Level* running = game->CurrentLevel();
    return running ? running->Data() : nullptr;
}

// Without a game controller the answer is English, which keeps the nickname visible and picks the
// larger name size.
bool GameLanguageIsEnglish()
{
    const GameController* game = GameController::Instance();
    return game == nullptr || game->GameLanguageIsEnglish();
}
} // namespace

// Registers the element references under their member names. State such as m_transition,
// m_popupRootX and m_started is left out because Start sets it up.
void LevelIntroScreen::Describe(TypeDescriptor<LevelIntroScreen>& d)
{
    d.Field("m_levelNameText", &LevelIntroScreen::m_levelNameText);
    d.Field("m_levelNickNameText", &LevelIntroScreen::m_levelNickNameText);
    d.Field("m_startLevelButton", &LevelIntroScreen::m_startLevelButton);
    d.Field("m_levelLoadFadeImage", &LevelIntroScreen::m_levelLoadFadeImage);
    d.Field("m_levelCircleImage", &LevelIntroScreen::m_levelCircleImage);
    d.Field("m_lineTransform", &LevelIntroScreen::m_lineTransform);
    d.Field("m_textBox", &LevelIntroScreen::m_textBox);
    d.Field("m_background", &LevelIntroScreen::m_background);
    d.Field("m_backImage", &LevelIntroScreen::m_backImage);
    d.Field("m_videoButtons", &LevelIntroScreen::m_videoButtons);
    d.Field("m_ARMode", &LevelIntroScreen::m_ARMode);
    d.Field("m_popupTransitionRoot", &LevelIntroScreen::m_popupTransitionRoot);
    d.Field("m_backButton", &LevelIntroScreen::m_backButton);
    d.Field("m_levelNumberText", &LevelIntroScreen::m_levelNumberText);
}

Image* LevelIntroScreen::LevelCircleImage() const
{
    return m_levelCircleImage.Get();
}

RectTransform* LevelIntroScreen::PopupTransitionRoot() const
{
    return m_popupTransitionRoot.Get();
}

// Show calls this directly, so it can be reached more than once. The flag keeps the later calls
// from rebuilding the transition and subscribing to the buttons again, which would also record
// moved positions as the resting ones.
void LevelIntroScreen::Start()
{
    if (m_started)
    {
        return;
    }
    m_started = true;
    if (const RectTransform* root = m_popupTransitionRoot.Get())
    {
        // The resting x of the popup root, kept for GotoPopup to pass on later.
        m_popupRootX = root->AnchoredPosition().x;
    }
    // Read before the transition puts the controls in their out places.
    std::vector<RectTransform*> besidePanel;
    // The casts give both entries one common type, which the braced list needs for its element
    // type to be deduced. Controls that are missing are left out.
    for (const Component* control : {static_cast<const Component*>(m_startLevelButton.Get()),
                                     static_cast<const Component*>(m_ARMode.Get())})
    {
        if (control != nullptr)
        {
            besidePanel.push_back(control->GetGameObject().GetComponent<RectTransform>());
        }
    }
    m_videoPanelFit = std::make_unique<VideoPanelFit>(m_videoButtons.Get(), besidePanel);
    // Its constructor records where the elements rest, so it has to run before the first Reset
    // moves them out.
    m_transition = std::make_unique<LevelIntroScreenTransition>(
        m_levelNameText.Get(), m_levelNickNameText.Get(), m_startLevelButton.Get(),
        m_levelLoadFadeImage.Get(), m_levelCircleImage.Get(), m_lineTransform.Get(), m_textBox.Get(),
        m_background.Get(), m_videoButtons.Get(), m_ARMode.Get());
    // These handlers capture this directly, so their connections are kept in scoped members that
    // end with the screen.
    m_languageConnection = DebugOptions::OnLanguageChanged.Subscribe([this] { RefreshLevelNameFontSize(); });
    m_levelNameConnection = LevelData::OnLevelNameRefreshed.Subscribe([this] { RefreshLevelName(); });
    // The handler's result tells the chain whether this screen used the back press.
    BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed(); });
    if (Button* start = m_startLevelButton.Get())
    {
        m_startClick = start->OnClick().Subscribe([this] { StartLevel(); });
    }
    if (Button* back = m_backButton.Get())
    {
        m_backClick = back->OnClick().Subscribe([this] { BackToLevelSelect(); });
    }
}

void LevelIntroScreen::Update()
{
    // Null until Start has run, and again after OnDestroy.
    if (m_videoPanelFit)
    {
        m_videoPanelFit->Apply();
    }
}

// Destroying the transition kills the tweens it started. Callbacks that arrive afterwards find
// m_transition null and return early.
void LevelIntroScreen::OnDestroy()
{
    m_transition.reset();
    m_videoPanelFit.reset();
}

void LevelIntroScreen::Show()
{
    // Makes sure the transition and the panel fit exist, as both are used below without a test.
    Start();
    const LevelData* level = ShownLevel();
    if (level == nullptr)
    {
        Log::Error("LevelIntroScreen: shown without a chosen or running level; its name stays as it was");
    }
    if (Text* name = m_levelNameText.Get(); name && level)
    {
        name->SetText(level->Name());
    }
    if (Text* number = m_levelNumberText.Get(); number && level)
    {
        // The index counts from zero, so the first level of an area, index 0, is shown as 1.
        number->SetText(std::to_string(level->LevelInAreaIndex() + 1));
    }
    if (Button* back = m_backButton.Get())
    {
        // StartLevel hides this button, so each new showing has to bring it back.
        back->GetGameObject().SetActive(true);
    }
    if (Text* nick = m_levelNickNameText.Get())
    {
        const SceneData* scene = level ? level->GetSceneData() : nullptr;
        // Both branches are made string views so that the conditional has a single type and the
        // nickname is not copied. No level, no scene data and an empty nickname all end in the
        // placeholder.
        nick->SetText(scene && !scene->NickName().empty() ? std::string_view(scene->NickName())
                                                          : std::string_view(NICKNAME_PLACEHOLDER));
    }
    if (CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>())
    {
        group->SetAlpha(1.0f);
    }
    // Puts the elements at their out positions first; the opening animates from wherever they
    // stand.
    m_transition->Reset();
    // Reached through a fade of the whole UI (the game controller's way in, or the level complete
    // screen's): the panel comes up over the opening, while the load image still hides the level.
    const GameController* game = GameController::Instance();
    if (UIController* ui = game ? game->GetUIController() : nullptr; ui && ui->FadePanelIsVisible())
    {
        ui->FadeUpUI(nullptr, START_TRANSITION_TIME);
    }
    Ref<LevelIntroScreen> self = this;
    m_transition->DoScreenOpeningTransition(START_TRANSITION_TIME,
                                            [self]
                                            {
                                                if (LevelIntroScreen* screen = self.Get())
                                                {
                                                    screen->LoadAndRevealLevel();
                                                }
                                            });
    if (Text* nick = m_levelNickNameText.Get())
    {
        // The transition fades the nickname in whatever the language is; switching its object off
        // is what hides it outside English.
        nick->GetGameObject().SetActive(GameLanguageIsEnglish());
    }
    // Makes start and back respond again after an earlier showing was left through one of them.
    m_transitioningOut = false;
    if (GameObject* backImage = m_backImage.Get())
    {
        backImage->SetActive(EquivalentDevice::DetermineDeviceAspect() != EquivalentDevice::IPHONE);
    }
    // Stays off until the controls have slid in, when LoadAndRevealLevel's callback turns it on.
    SetARToggleInteractable(false);
    RefreshLevelNameFontSize();
    if (RectTransform* panel = m_videoButtons.Get())
    {
        if (VideoButtons* buttons = panel->GetGameObject().GetComponent<VideoButtons>())
        {
            buttons->RefreshAvailability();
        }
    }
    // Fits the panel at once, after its buttons were refreshed, instead of leaving it for the next
    // Update.
    m_videoPanelFit->Apply();
}

// Called when the opening ends. The load image is still opaque at that point, and the load is
// requested before the reveal begins to fade it.
void LevelIntroScreen::LoadAndRevealLevel()
{
    // Loaded even when back was taken during the opening: the UI is fading away meanwhile. A level
    // scene started by itself has no chosen level to load and stays as it is.
    if (GameController* game = GameController::Instance(); game && game->CurrentLevelData())
    {
        game->LoadCurrentlySetLevel();
    }
    // OnDestroy releases the transition, so it is tested before the reveal.
    if (!m_transition)
    {
        return;
    }
    Ref<LevelIntroScreen> self = this;
    // The controls take a quarter of the time given. With 2 seconds they arrive after 0.5, and the
    // first callback runs then, while the load image still has 1.5 seconds left to fade. Nothing
    // waits for the end of that fade, hence the null last callback.
    m_transition->DoPostLevelLoadTransition(
        LEVEL_LOAD_FADE_TRANSITION_TIME,
        [self]
        {
            if (LevelIntroScreen* screen = self.Get())
            {
                screen->EnableARModeToggle();
                screen->OfferStartOnlyWithALevel();
            }
        },
        nullptr);
}

// Runs once the controls are in, and acts only when a level was chosen but none is running. With
// no chosen level, as in a level scene started by itself, the start button is left alone.
void LevelIntroScreen::OfferStartOnlyWithALevel()
{
    const GameController* game = GameController::Instance();
    const LevelData* chosen = game ? game->CurrentLevelData() : nullptr;
    // A chosen level can only come from a game controller, so the second test does not meet a null
    // game.
    if (chosen == nullptr || game->CurrentLevel() != nullptr)
    {
        return;
    }
    // The scene is there but holds no level yet (an area still being built): say so rather than
    // offer a start that cannot begin.
    const SceneData* scene = chosen->GetSceneData();
    Log::Warning(Concat("LevelIntroScreen: the scene ", scene ? scene->Scene().Name : std::string("?"),
                        " holds no level yet; its start stays hidden"));
    if (Button* start = m_startLevelButton.Get())
    {
        start->GetGameObject().SetActive(false);
    }
    if (Text* nick = m_levelNickNameText.Get())
    {
        nick->SetText(Localization::Instance().Translate(LEVEL_NOT_READY_TERM));
        // Outside English, Show switched the nickname off, yet this message has to be seen in
        // every language.
        nick->GetGameObject().SetActive(true);
        if (CanvasGroup* group = nick->GetGameObject().GetComponent<CanvasGroup>())
        {
            // The group's alpha multiplies that of the text, so it is raised as well.
            group->SetAlpha(1.0f);
        }
    }
}

void LevelIntroScreen::StartLevel()
{
    // Also stops a start pressed after back, because BackToLevelSelect sets the same flag.
    if (m_transitioningOut)
    {
        return;
    }
    m_transitioningOut = true;
    PlayPressed();
    if (Button* back = m_backButton.Get())
    {
        back->GetGameObject().SetActive(false); // no way back once the level is under way
    }
    Ref<LevelIntroScreen> self = this;
    // Kept as a callable so that the recording controller can run it in its own time. With no
    // recording controller it is called directly below.
    auto handOver = [self]
    {
        if (LevelIntroScreen* screen = self.Get())
        {
            screen->HandOverToLevel();
        }
    };
    GameController* game = GameController::Instance();
    if (RecordingController* recording = game ? game->GetRecordingController() : nullptr)
    {
        recording->StartRecording(handOver);
    }
    else
    {
        handOver();
    }
}

// Second half of StartLevel. If no level is running it undoes what StartLevel did, clearing the
// flag and showing the back button, so the player can press either button again.
void LevelIntroScreen::HandOverToLevel()
{
    GameController* game = GameController::Instance();
    Level* level = game ? game->CurrentLevel() : nullptr;
    if (level == nullptr)
    {
        Log::Error("LevelIntroScreen: start pressed before the level's scene has loaded; back to the intro");
        m_transitioningOut = false;
        if (Button* back = m_backButton.Get())
        {
            back->GetGameObject().SetActive(true); // the way out stays open
        }
        return;
    }
    Ref<LevelIntroScreen> self = this;
    // When the level calls back, the intro's elements return to their starting state. Reset also
    // kills closing tweens that are still under way.
    level->TweenToGameCameraAndThenStartCountdown(
        [self]
        {
            if (LevelIntroScreen* screen = self.Get(); screen && screen->m_transition)
            {
                screen->m_transition->Reset();
            }
        });
    // Runs alongside the level's camera move, not after it, and nothing waits for its end.
    m_transition->DoScreenClosingTranstion(1.0f, nullptr);
}

// Shared by the back button on the screen and by HandleBackPressed. Once the flag is set, further
// presses of back or start are ignored while the UI fades.
void LevelIntroScreen::BackToLevelSelect()
{
    if (m_transitioningOut)
    {
        return;
    }
    m_transitioningOut = true;
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIAndThenShowScreen(UIController::ScreenType::LevelSelect,
                                        UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
    PlayPressed();
}

// True means the press was used here. An inactive screen is still registered with the chain, so it
// has to decline the press itself.
bool LevelIntroScreen::HandleBackPressed()
{
    if (!GetGameObject().ActiveInHierarchy())
    {
        return false;
    }
    if (UIController* ui = FindUIController(); ui && ui->PopupsShowing())
    {
        return false; // the popup layer closes itself first
    }
    // The press counts as used even when the screen is already leaving and this call does nothing,
    // so it does not travel on to something else.
    BackToLevelSelect();
    return true;
}

void LevelIntroScreen::SetARToggleInteractable(bool on)
{
    if (Toggle* toggle = m_ARMode.Get())
    {
        toggle->SetInteractable(on);
    }
}

void LevelIntroScreen::EnableARModeToggle()
{
    SetARToggleInteractable(true);
}

// Covers the scene with the load image and then closes the intro. The toggle goes off first so
// that it cannot start a second switch meanwhile. onCompleted runs only if the screen and its
// transition still exist when the fade ends.
void LevelIntroScreen::GoToARSetupScreen(Callback onCompleted)
{
    SetARToggleInteractable(false);
    if (!m_transition)
    {
        return;
    }
    Ref<LevelIntroScreen> self = this;
    // Opaque after 0.5 seconds. The closing then takes 2 more, so onCompleted comes about 2.5
    // seconds after the call.
    m_transition->FadeLoadImage(1.0f, 0.5f,
                                [self, onCompleted = std::move(onCompleted)]
                                {
                                    LevelIntroScreen* screen = self.Get();
                                    if (screen == nullptr || !screen->m_transition)
                                    {
                                        return;
                                    }
                                    if (RectTransform* panel = screen->m_videoButtons.Get())
                                    {
                                        if (VideoButtons* buttons =
                                                panel->GetGameObject().GetComponent<VideoButtons>())
                                        {
                                            // Closed once the load image is opaque, before the
                                            // panel slides away.
                                            buttons->Close();
                                        }
                                    }
                                    screen->m_transition->DoScreenClosingTranstion(2.0f, onCompleted);
                                });
}

// Replays the intro without loading a level. The intro closes while the load image covers the
// scene, onClose runs, and then everything resets, opens and is revealed again. onCompleted
// follows the final fade of the load image.
void LevelIntroScreen::RefreshForDisableAR(Callback onClose, Callback onCompleted)
{
    SetARToggleInteractable(false);
    if (!m_transition)
    {
        return;
    }
    Ref<LevelIntroScreen> self = this;
    m_transition->DoScreenClosingTranstion(
        1.0f,
        [self, onClose = std::move(onClose), onCompleted = std::move(onCompleted)]
        {
            LevelIntroScreen* screen = self.Get();
            if (screen == nullptr || !screen->m_transition)
            {
                return;
            }
            if (onClose)
            {
                // Runs before the reveal starts to uncover the scene, so changes made here come
                // first.
                onClose();
            }
            LevelIntroScreenTransition* transition = screen->m_transition.get();
            // Sets the load image fully opaque and kills its fade, so it does not matter whether
            // that fade or the closing finishes first.
            transition->Reset();
            // No load separates the two steps here, so they run together. The texts take 0.5
            // seconds and the controls a quarter of 2, also 0.5, and so arrive at the same moment.
            transition->DoScreenOpeningTransition(0.5f, nullptr);
            transition->DoPostLevelLoadTransition(
                2.0f,
                [self]
                {
                    if (LevelIntroScreen* s = self.Get())
                    {
                        s->EnableARModeToggle();
                    }
                },
                onCompleted);
        });
    // Starts at the same time as the closing above and lasts as long, one second.
    m_transition->FadeLoadImage(1.0f, 1.0f, nullptr);
}

// Answers the level name event. Without a level the text keeps what it had.
void LevelIntroScreen::RefreshLevelName()
{
    const LevelData* level = ShownLevel();
    if (Text* name = m_levelNameText.Get(); name && level)
    {
        name->SetText(level->Name());
    }
}

void LevelIntroScreen::RefreshLevelNameFontSize()
{
    if (Text* name = m_levelNameText.Get())
    {
        const float size = GameLanguageIsEnglish() ? ENGLISH_NAME_FONT_SIZE : OTHER_NAME_FONT_SIZE;
        name->SetFontSize(size);
        // The size is the upper bound and half of it the lower: 50 to 100 for English, 35 to 70
        // for other languages.
        name->SetAutoSize(true, size * 0.5f, size);
    }
}

// Needs both the UI controller and the popup root. If either is missing the request is logged and
// dropped.
void LevelIntroScreen::GotoPopup(Popups::Type popupType)
{
    UIController* ui = FindUIController();
    RectTransform* root = m_popupTransitionRoot.Get();
    if (ui == nullptr || root == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": no UI controller or popup root; the popup ",
                          Popups::TypeName(popupType), " is not shown"));
        return;
    }
    // Passes the x recorded in Start, not the present one, which may differ if the root has been
    // moved since.
    ui->ShowPopup(popupType, *root, m_popupRootX, nullptr);
}

} // namespace tw
