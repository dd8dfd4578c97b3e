#pragma once

#include "data/LevelData.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>

namespace tw
{

class AlphaTransition;
class CanvasGroup;
class CanvasScaler;
class GameObject;
class LevelCompleteLevel;
class LevelCompleteLevels;
class LevelCompleteLevelsTransition;
class MatchTransition;
class MedalPanel;
class MoveTransition;
class RectTransform;
class ScaleTransition;
class UICachePosition;

// Every movement of the level complete screen, built once from the screen's named children:
// "Background" and "TransitionBackground" anywhere below it; "TransitionRoot" directly below it,
// holding "LeftButtons", "NextLevelButton", "LevelCompleteText" (with "TimeText"),
// "CurrentMedalPanel" and "LevelProgression" (the row). Moves and fades run on game time with
// out-quad. The screen's objects must outlive this object; a missing child is logged once and its
// part skipped.
class LevelCompleteScreenTransition
{
public:
    using Callback = std::function<void()>;

    static constexpr float LEFT_BUTTONS_OUT = -240.0f;
    static constexpr float NEXT_BUTTON_OUT = 450.0f;
    static constexpr float TITLE_OUT = 600.0f;
    static constexpr float TIME_OUT = 100.0f;
    static constexpr float MEDAL_OUT = 2.0f;

    // `levelSelectLevels` may be null (no level select to fly to: the row then stays in place).
    LevelCompleteScreenTransition(GameObject& screen, UICachePosition* levelSelectLevels,
                                  CanvasScaler& scaler);
    ~LevelCompleteScreenTransition();
    LevelCompleteScreenTransition(const LevelCompleteScreenTransition&) = delete;
    LevelCompleteScreenTransition& operator=(const LevelCompleteScreenTransition&) = delete;

    // Every element to its out state; the transition root back at (0, 0), scale 1.
    void Reset();
    // The result's entrance over `duration` (2 s from the screen): the big medal shows
    // `newMedal`; when it beats `oldMedal` the medal ends on `level`'s entry in the row.
    void DoPostLevelTransition(float duration, const LevelData& level, LevelData::Medal oldMedal,
                               LevelData::Medal newMedal);
    // The second half: the big medal lands on `bigMedalMoveTarget` (or fades where it is without
    // one) while the buttons slide in.
    void DoPostLevelTransitionPart2(float duration, LevelCompleteLevel* bigMedalMoveTarget);
    // Zooms the row's entry of `levelToTransitionTo` onto `introScreenCircle` (the level intro's
    // circle; null: onto the screen's centre at three times its size); `onComplete` runs on arrival.
    void DoIntroScreenTransition(float duration, LevelCompleteLevel& levelToTransitionTo,
                                 RectTransform* introScreenCircle, Callback onComplete);
    // Flies the row to where the level select last cached its levels; `onComplete` on arrival.
    void DoLevelSelectScreenTransition(float duration, Callback onComplete);

    MedalPanel* BigMedal() const { return m_bigMedal.Get(); }
    LevelCompleteLevels* Levels() const { return m_levels.Get(); }

private:
    void MoveOutTexts(float duration);
    void KillRootTweens();

    Ref<MedalPanel> m_bigMedal;
    Ref<LevelCompleteLevels> m_levels;
    Ref<CanvasScaler> m_canvasScaler;
    Ref<RectTransform> m_transitionRoot;
    Ref<UICachePosition> m_levelSelectLevels;
    std::unique_ptr<AlphaTransition> m_background;
    std::unique_ptr<AlphaTransition> m_transitionBackground;
    std::unique_ptr<MoveTransition> m_leftButtons;
    std::unique_ptr<MoveTransition> m_nextLevelButton;
    std::unique_ptr<MoveTransition> m_title;
    std::unique_ptr<MoveTransition> m_time;
    std::unique_ptr<ScaleTransition> m_bigMedalScale;
    std::unique_ptr<AlphaTransition> m_bigMedalAlpha;
    std::unique_ptr<MatchTransition> m_bigMedalMove;
    std::unique_ptr<LevelCompleteLevelsTransition> m_levelsTransition;
    Tween m_rootMoveTween;
    Tween m_rootScaleTween;
};

} // namespace tw
