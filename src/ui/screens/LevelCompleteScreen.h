#pragma once

#include "data/LevelData.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/GameScreen.h"
#include "ui/PopupSpawner.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tw
{

class Button;
class CanvasScaler;
class Level;
class LevelAreaData;
class LevelCompleteLevels;
class LevelCompleteScreenTransition;
class RectTransform;
class Text;
class UICachePosition;

// The result of a won level: the big medal drops in, the title and the time slide in, the row of
// the area's levels rises, and when the medal improved the big one flies onto the level's entry.
// It names what the win unlocked ("<name> UNLOCKED") and leads on: next (the next level's intro,
// or the level select at an area), restart, the level select, achievements, and a tap on any
// open level of the row (the level just played restarts instead).
//
// It follows the level events from its creation (the level's init, reset and success) and the
// game data's unlock events, so it knows the medal before play and what opened. Editor fields:
// the texts, the row, the button column (top to bottom, SectionButtons allowed), the popup root
// and the buttons. The canvas scaler, the level intro's circle and the level select's cached row
// position are found at run time when not set: the UI's scaler, a "LevelCircle" below the
// LevelIntro screen, the first UICachePosition below the LevelSelect screen.
class LevelCompleteScreen : public GameScreen, public PopupSpawner
{
public:
    static constexpr float WIN_TRANSITION_TIME = 2.0f;
    static constexpr float LEVEL_INTRO_TRANSITION_TIME = 1.0f;
    static constexpr float MAIN_MENU_TRANSITION_TIME = 1.0f;

    static void Describe(TypeDescriptor<LevelCompleteScreen>& d);

    LevelCompleteScreen();
    ~LevelCompleteScreen() override;
    void Awake() override;
    void Start() override;

    void Show() override;
    void GotoPopup(Popups::Type popupType) override;

    void NextLevel();
    void RestartLevel();
    void GotoMainMenu();
    void GotoAchievements();
    void GotoLevel(const std::shared_ptr<LevelData>& levelData);
    void GotoLevelSelectScreen(LevelAreaData* areaToScrollTo);
    // The back action while this screen is on show (BackButtonChain): as the level select button.
    bool HandleBackPressed();

    void HandleLevelReset(Level& level);
    void HandleLevelSuccess(Level& level);
    void HandleLevelUnlocked(LevelData& levelData);
    void HandleAreaUnlocked(LevelAreaData& areaData);
    void RefreshLocalisations();
    void RefreshNext();
    void RefreshNextButton();
    void RefreshTimeText();
    void SetUnlockedText(std::string_view unlockedEntityName);

    // Where the next button leads (at most one is set).
    LevelData* NextLevelData() const { return m_nextLevel.get(); }
    LevelAreaData* NextArea() const { return m_nextArea; }
    LevelData* UnlockedLevel() const { return m_unlockedLevel.get(); }
    LevelAreaData* UnlockedArea() const { return m_unlockedArea; }
    LevelData::Medal LevelStartMedal() const { return m_levelStartMedal; }
    bool TransitioningOut() const { return m_transitioningOut; }

private:
    // Once, on the first frame or the first Show, whichever comes first.
    void Initialise();
    // The game data's unlock events, as soon as the game data exists.
    void SubscribeToGameData();
    void ConnectButton(const Ref<Button>& button, void (LevelCompleteScreen::*action)());
    CanvasScaler* Scaler() const;
    RectTransform* IntroScreenCircle() const;
    LevelData* PlayedLevelData() const;

    Ref<Text> m_timeText;
    Ref<Text> m_nextButtonText; // its parent is the next button
    Ref<Text> m_unlockedText;
    Ref<LevelCompleteLevels> m_levels;
    Ref<CanvasScaler> m_scaler;
    Ref<RectTransform> m_introScreenCircle;
    Ref<RectTransform> m_levelSelectLevels;
    std::vector<Ref<RectTransform>> m_buttonTransforms;
    Ref<RectTransform> m_popupRoot;
    Ref<Button> m_nextButton;
    Ref<Button> m_restartButton;
    Ref<Button> m_menuButton;
    Ref<Button> m_achievementsButton;

    Ref<Level> m_currentLevel;
    std::shared_ptr<LevelData> m_unlockedLevel;
    LevelAreaData* m_unlockedArea = nullptr;
    std::shared_ptr<LevelData> m_nextLevel;
    LevelAreaData* m_nextArea = nullptr;
    std::unique_ptr<LevelCompleteScreenTransition> m_transition;
    LevelData::Medal m_levelStartMedal = LevelData::Medal::NoMedal;
    bool m_transitioningOut = false;
    bool m_initialised = false;
    bool m_gameDataSubscribed = false;
    float m_firstButtonPositionY = 0.0f;
    float m_buttonSeparationY = 0.0f;
    float m_popupRootDefaultX = 0.0f;
    std::vector<ScopedConnection> m_connections;
};

} // namespace tw
