#pragma once

#include "data/GameData.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "ui/GameScreen.h"
#include "ui/PopupSpawner.h"
#include "ui/screens/LevelSelectScreenProgress.h"
#include "ui/screens/LevelSelectScreenScrollController.h"

#include <memory>
#include <string>

namespace tw
{

class AreaLevelButton;
class BackgroundImage;
class CanvasGroup;
class CanvasScaler;
class GameObject;
class Graphic;
class LevelAreaData;
class LevelAreaUI;
class LevelData;
class LevelSelectAreaUIs;
class LevelSelectLines;
class LevelSelectMenuButtons;
class LevelSelectScreenIdleAnimation;
class LevelSelectScreenProgress;
class LevelSelectScreenScrollControl;
class LevelSelectScreenScrollController;
class LevelSelectShowTransition;
class LevelSelectToIntroTransition;
class RectTransform;
class Text;

// The level select (screen type LevelSelect): the areas of one section as pages stacked upwards,
// six level buttons each, the area title, the continues indicator and the menu column (section
// switches, settings, info, event, achievements). Pressing an open level zooms into the level
// intro, landing the button on the intro screen's level circle (the object named
// INTRO_LEVEL_CIRCLE below the LevelIntro screen); without such a circle it fades to the intro
// through GameController::FadeUIAndGotoLevelIntro. The back action fades to the section select.
//
// On the first show of a run the pages stay still until the device class has been measured
// (LevelSelectScreenProgress). The section is set by the section select and by the section
// switches before they fade to this screen; the page of the most recently opened area of that
// section, or of the area handed over with AreaToScrollToOnShow, is scrolled to after the entry.
//
// The pages sit in m_pagesRoot, which is scaled down on screens too narrow for the page beside
// the menu column (phones held upright).
class LevelSelectScreen : public GameScreen, public PopupSpawner
{
public:
    static constexpr float INTRO_TRANSITION_DURATION = 1.0f;
    static constexpr float SHOW_TRANSITION_DURATION = 0.75f;
    static constexpr float FADE_DURATION = 1.0f;
    static constexpr float COLUMN_MARGIN =
        20.0f; // between the pages and the menu column when they are fitted
    static constexpr const char* INTRO_LEVEL_CIRCLE = "LevelCircle";
    static constexpr const char* BOSS_CLIP = "Boss";
    static constexpr const char* AFTER_BOSS_CLIP = "SecondTwo";

    LevelSelectScreen();
    ~LevelSelectScreen() override;

    static void Describe(TypeDescriptor<LevelSelectScreen>& d);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    GameData::SECTION Section() const { return m_currentSection; }
    // The level select of the UI, or null (the section controls hand it their section).
    static LevelSelectScreen* Find();
    // Stores the section; the next show starts on its first page and then scrolls to its most
    // recently opened area.
    void SetSection(GameData::SECTION section);
    void SetAreaToScrollTo(LevelAreaData* area) override { m_areaToScrollTo = area; }
    LevelAreaData* AreaToScrollTo() const { return m_areaToScrollTo; }
    bool Transitioning() const;

    void Show() override;
    void GotoLevelIntro(std::shared_ptr<LevelData> levelData, AreaLevelButton& triggeringButton);
    void GotoSettings();
    void GotoInfo();
    void GotoEvent();
    void GotoPopup(Popups::Type popupType) override;
    void GotoAchievements();
    void GotoFirstLevel();
    void ShowLevelIntro();
    void OnShowAnimationComplete();
    void OnBootProgressComplete();
    void RefreshContinuesText();
    void SwitchFromBossMusicIfPlaying();
    bool HandleBackPressed();

    // The pages of the section shown, bottom to top (empty before the first show).
    const std::vector<Ref<LevelAreaUI>>& Pages() const;
    LevelAreaUI* CurrentPage() const;
    LevelSelectScreenScrollController* ScrollController() const { return m_scrollController.Get(); }
    LevelSelectScreenProgress* BootProgress() const { return m_bootProgress.Get(); }
    float PagesScale() const { return m_pagesScale; }
    Text* AreaTitle() const { return m_areaTitleText.Get(); }

private:
    void FirstFrame();
    void FitPagesToWidth();
    void FollowTitleWithBacking();
    void SetUpScrollControl();
    RectTransform* FindIntroLevelCircle() const;

    Ref<LevelAreaUI> m_areaUI;
    Ref<BackgroundImage> m_backgroundImage;
    Ref<LevelSelectLines> m_lines;
    Ref<Text> m_areaTitleText;
    Ref<Graphic> m_areaTitleBacking; // a pill behind the title, as wide as the name and as visible
    Ref<LevelSelectMenuButtons> m_buttonsRoot;
    Ref<Graphic> m_transitionFadeImage;
    Ref<RectTransform> m_transitionRoot;
    Ref<RectTransform> m_popupTransitionRoot;
    Ref<CanvasScaler> m_canvasScaler;
    Ref<LevelSelectScreenProgress> m_bootProgress;
    Color m_blackSectionBackgroundColour{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_blackBackgroundSprite;
    std::string m_realityBackgroundSprite;
    Ref<GameObject> m_continuesButton;
    Ref<LevelSelectScreenScrollController> m_scrollController;
    std::unique_ptr<LevelSelectToIntroTransition> m_introTransition;
    std::unique_ptr<LevelSelectShowTransition> m_showTransition;
    std::unique_ptr<LevelSelectAreaUIs> m_areaUIs;
    LevelAreaData* m_areaToScrollTo = nullptr;
    std::unique_ptr<LevelSelectScreenIdleAnimation> m_idleTransition;
    GameData::SECTION m_currentSection = GameData::SECTION::ORIGINAL;
    Color m_originalSectionColour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_popupRootX = 0.0f;
    bool m_scrollerResetRequired = false;

    // Fitting the pages to narrow screens (authored: the page's width and the column's strip).
    Ref<RectTransform> m_pagesRoot;
    float m_pageDesignWidth = 800.0f;
    float m_pageDesignCentreX = 0.0f; // the page content's centre, in page units from the main line
    float m_menuColumnWidth = 140.0f;
    float m_pagesScale = 1.0f;
    float m_fittedWidth = -1.0f;

    bool m_started = false;
    bool m_leaving = false;
    ScopedConnection m_continuesConnection;
};

} // namespace tw
