#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace tw
{

class AreaLevelButton;
class CanvasScaler;
class Graphic;
class LevelAreaUI;
class LevelSelectLines;
class RectTransform;

// The zoom from a pressed level button into the level intro: the transition root grows and moves
// so that the button ends exactly over the intro screen's level circle, while the backdrop fades
// out, the lines fade, the other buttons turn edge-on and every medal fades. Game time.
class LevelSelectToIntroTransition
{
public:
    using Callback = std::function<void()>;

    LevelSelectToIntroTransition(RectTransform* introScreenLevelCircle, RectTransform* transitionRoot,
                                 Graphic* transitionFadeImage, LevelSelectLines* lines,
                                 CanvasScaler* canvasScaler, Callback onComplete);
    ~LevelSelectToIntroTransition();
    LevelSelectToIntroTransition(const LevelSelectToIntroTransition&) = delete;
    LevelSelectToIntroTransition& operator=(const LevelSelectToIntroTransition&) = delete;

    // The root back at anchored (0, 0) and scale 1, not transitioning.
    void Reset();
    void StartTransition(AreaLevelButton& triggeringButton, LevelAreaUI* areaUi, float duration);
    bool Transitioning() const { return m_transitioning; }
    // Whether there is a circle to land on (the intro screen may have none).
    bool HasTarget() const { return static_cast<bool>(m_introScreenLevelCircle); }
    void SetTarget(RectTransform* introScreenLevelCircle)
    {
        m_introScreenLevelCircle = introScreenLevelCircle;
    }

private:
    void KillTweens();

    Ref<RectTransform> m_introScreenLevelCircle;
    Ref<RectTransform> m_transitionRoot;
    Ref<Graphic> m_transitionFadeImage;
    Ref<LevelSelectLines> m_lines;
    Ref<CanvasScaler> m_canvasScaler;
    Callback m_onComplete;
    bool m_transitioning = false;
    std::vector<Tween> m_tweens;
};

} // namespace tw
