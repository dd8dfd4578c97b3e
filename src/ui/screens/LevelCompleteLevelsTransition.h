#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace tw
{

class AlphaTransition;
class CanvasScaler;
class Graphic;
class LevelCompleteLevel;
class LevelCompleteLevels;
class MoveTransition;
class RectTransform;
class ScaleTransition;

// The entrance and exits of the level complete screen's row, built once from the row's named
// children: "Line" and "Levels" directly below it, "GoldLine" and the gold entry "Level5" anywhere
// below. Out states: the main line MAIN_LINE_OUT above, the entries LEVELS_OUT above, the gold
// line and gold entry shifted right; every entry scaled to 0 and its medal faded. All on game
// time. The row must outlive this object; a missing child is logged once and its part skipped.
class LevelCompleteLevelsTransition
{
public:
    using Callback = std::function<void()>;

    static constexpr float MAIN_LINE_OUT = 700.0f;
    static constexpr float GOLD_LINE_OUT = 53.0f;
    static constexpr float LEVELS_OUT = 600.0f;
    static constexpr float GOLD_LEVEL_OUT = 80.0f;

    explicit LevelCompleteLevelsTransition(LevelCompleteLevels& levels);
    ~LevelCompleteLevelsTransition();
    LevelCompleteLevelsTransition(const LevelCompleteLevelsTransition&) = delete;
    LevelCompleteLevelsTransition& operator=(const LevelCompleteLevelsTransition&) = delete;

    // Lines, entries root and gold entry out; gold line opaque; every entry's scale and medal in;
    // the gold entry active.
    void Reset();
    // The entries rise in after `delay` over d/2, the main line follows; the gold line and entry
    // slide in only when the gold run was open when the level started (or locked levels may be
    // opened). `onComplete` runs d + delay seconds of real time later.
    void MoveIn(float duration, float delay, Callback onComplete);
    // Towards the level intro: everything but `levelToTransitionTo` shrinks and fades away.
    void MoveOut(float duration, const LevelCompleteLevel* levelToTransitionTo);
    // Towards the level select: the main line leaves and the entries fly to `targetPos` (canvas
    // space of `canvasScaler`); `onComplete` runs when they arrive.
    void MoveOutToLevelSelect(float duration, const Vector2& targetPos, const CanvasScaler& canvasScaler,
                              Callback onComplete);

private:
    Ref<LevelCompleteLevel> m_goldLevel;
    Ref<Graphic> m_goldLine;
    std::vector<Ref<LevelCompleteLevel>> m_levels;
    Ref<RectTransform> m_levelsMoveRoot;
    std::unique_ptr<MoveTransition> m_mainLine;
    std::unique_ptr<MoveTransition> m_goldLineTransition;
    std::unique_ptr<MoveTransition> m_levelsMoveTransition;
    std::unique_ptr<MoveTransition> m_goldLevelTransition;
    std::vector<std::unique_ptr<ScaleTransition>> m_levelScaleTransitions;
    std::vector<std::unique_ptr<AlphaTransition>> m_levelAlphaTransitions; // null where no medal group
    Tween m_levelsRootTween;
};

} // namespace tw
