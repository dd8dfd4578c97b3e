#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace tw
{

class CanvasGroup;
class LevelSelectScreen;
class LevelSelectScreenScrollController;
class RectTransform;
class Text;

// Hides the area title, the continues indicator and the menu column while the pages move or a
// transition runs, and brings them back once the pages have rested for the scroller's idle wait.
// The title names the area of the page shown; it changes only while it is hidden or fading in.
// Tweens run on game time. Owned by the level select; the elements must outlive it.
class LevelSelectScreenIdleAnimation
{
public:
    static constexpr float BUTTON_TRANSITION_TIME = 0.2f;
    static constexpr float TEXT_TRANSITION_TIME = 0.5f;
    // The column sits at the right edge, so it leaves to the right.
    static constexpr float BUTTONS_OUT_MOVEMENT = 240.0f;

    enum STATE
    {
        IN,
        OUT,
        MOVING_IN,
        MOVING_OUT,
        NUM_STATES
    };

    LevelSelectScreenIdleAnimation(Text* areaTitleText, RectTransform* buttonsRoot,
                                   LevelSelectScreenScrollController& scrollController,
                                   LevelSelectScreen& levelSelectScreen, CanvasGroup* continuesButton);
    ~LevelSelectScreenIdleAnimation();
    LevelSelectScreenIdleAnimation(const LevelSelectScreenIdleAnimation&) = delete;
    LevelSelectScreenIdleAnimation& operator=(const LevelSelectScreenIdleAnimation&) = delete;

    void SetOut();
    void Update();
    void RefreshAreaTitleText();
    STATE State() const { return m_state; }

private:
    void MoveOut();
    void MoveIn();
    void Move(float alpha, float x, STATE moving, STATE arrived);
    void KillTweens();

    Ref<Text> m_areaTitleText;
    Ref<RectTransform> m_buttonsRoot;
    Ref<LevelSelectScreenScrollController> m_scrollController;
    Ref<LevelSelectScreen> m_levelSelectScreen;
    Ref<CanvasGroup> m_continuesButton;
    STATE m_state = OUT;
    Tween m_areaTitleTweener;
    Tween m_buttonsTweener;
    Tween m_continuesTweener;
    float m_buttonsInitialX = 0.0f;
    ScopedConnection m_areaNameConnection;
};

} // namespace tw
