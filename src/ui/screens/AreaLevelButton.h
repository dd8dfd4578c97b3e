#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/Text.h"
#include "ui/screens/GoldLevelUnlockAnimation.h"
#include "ui/screens/LevelSelectLevelButtonAnimation.h"
#include "ui/screens/MedalPanel.h"

#include <memory>

namespace tw
{

class GameObject;
class GoldLevelUnlockAnimation;
class LevelButtonCursor;
class LevelData;
class LevelSelectScreen;
class MedalPanel;
class RectTransform;
class Text;
class UIPolyline;

// One level on a level select page: its name in a box beside the circle, its padlock, its medal
// and, on a level still to be played, the animated cursor. A tap (a release within 1 % of the
// screen's height of where it was pressed, so a drag that scrolled the pages is no tap) on an open
// level hands it to the level select, which zooms into the level intro; a locked level only plays
// "Locked". The sixth button of a page, the gold level, carries a GoldLevelUnlockAnimation.
class AreaLevelButton : public Component, public IPointerHandler
{
public:
    static constexpr float GOLD_ANIM_DELAY = 1.0f;
    static constexpr float PRESS_SLOP = 0.01f; // of the screen's height
    static constexpr float GOLD_FONT_SIZE_ENGLISH = 26.0f;
    static constexpr float GOLD_FONT_SIZE_OTHER = 18.0f;

    static void Describe(TypeDescriptor<AreaLevelButton>& d);

    void Awake() override;
    void Start() override;

    // Null levels (content that failed to load) hide the button.
    void Init(std::shared_ptr<LevelData> levelData, UIPolyline* goldLine, int indexInArea);
    void Refresh(std::shared_ptr<LevelData> levelData);
    // Medal, lock and cursor from the player's progress.
    void Refresh();
    void RefreshLevelName();
    void RefreshLevelNameFontSize();
    void Show(bool visible);
    void ShowGold();
    void OnPressed();
    void CompleteCursorAnim(float timeToStop);

    bool WantsPress() const override { return true; }
    void OnPointerUp(const PointerEventData& eventData) override;

    bool IsHiddenGoldLevel() const;
    LevelSelectLevelButtonAnimation* Transition() const { return m_animation.get(); }
    MedalPanel* Medals() const { return m_medalPanel.Get(); }
    LevelData* Level() const { return m_levelData.get(); }
    GoldLevelUnlockAnimation* GoldAnimation() const { return m_goldAnim.Get(); }
    bool LockShown() const;
    bool CursorShown() const;
    bool GoingToLevel() const { return m_goingToLevel; }
    const Text* NameText() const { return m_nameText.Get(); }

private:
    LevelSelectScreen* ContainingScreen();
    void SubscribeToLevel();

    Ref<Text> m_nameText;
    Ref<MedalPanel> m_medalPanel;
    Ref<GameObject> m_lockImage;
    Ref<RectTransform> m_textBox;
    Ref<LevelButtonCursor> m_cursor;
    std::shared_ptr<LevelData> m_levelData;
    Ref<LevelSelectScreen> m_containingScreen;
    std::unique_ptr<LevelSelectLevelButtonAnimation> m_animation;
    Ref<GoldLevelUnlockAnimation> m_goldAnim;
    int m_indexInArea = 0;
    bool m_goingToLevel = false;
    ScopedConnection m_resetConnection;
    ScopedConnection m_nameConnection;
    ScopedConnection m_languageConnection;
};

} // namespace tw
