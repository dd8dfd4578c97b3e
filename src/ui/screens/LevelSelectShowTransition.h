#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace tw
{

class Graphic;
class LevelAreaUI;
class LevelSelectLines;

// The level select's entry: the fade image over the backdrop clears while the name boxes of the
// page's level buttons open (a gold level still hidden stays so). Game time.
class LevelSelectShowTransition
{
public:
    using Callback = std::function<void()>;

    LevelSelectShowTransition(Graphic* transitionFadeImage, LevelSelectLines* lines, Callback onComplete);
    ~LevelSelectShowTransition();
    LevelSelectShowTransition(const LevelSelectShowTransition&) = delete;
    LevelSelectShowTransition& operator=(const LevelSelectShowTransition&) = delete;

    // Fade image opaque, not transitioning.
    void Reset();
    void StartTransition(LevelAreaUI* areaUi, float duration);
    bool Transitioning() const { return m_transitioning; }

private:
    Ref<Graphic> m_transitionFadeImage;
    Ref<LevelSelectLines> m_lines;
    Callback m_onComplete;
    bool m_transitioning = false;
    Tween m_fadeTween;
};

} // namespace tw
