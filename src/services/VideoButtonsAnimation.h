#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace tw
{

class RectTransform;

// One column of the video panel's buttons, sliding in and out along y: shown, each button sits at
// its authored y (negated for a column that opens upwards); hidden, every button is inactive at
// y 0. Tweens run on game time; a new move kills the running one first.
class VideoButtonsAnimation
{
public:
    enum class DIRECTION
    {
        UP,
        DOWN,
        NUM_DIRECTIONS
    };

    // Takes the buttons' current anchored y as their shown positions, then hides the column.
    VideoButtonsAnimation(const std::vector<RectTransform*>& buttons, DIRECTION direction);
    ~VideoButtonsAnimation();
    VideoButtonsAnimation(const VideoButtonsAnimation&) = delete;
    VideoButtonsAnimation& operator=(const VideoButtonsAnimation&) = delete;

    void Hide();
    void Toggle(float duration);
    // Only when hidden: every button active, eased out-sine to its shown y.
    void MoveIn(float duration);
    // Only when shown: every button eased in-sine to y 0, then made inactive.
    void MoveOut(float duration);
    bool In() const { return m_in; }

private:
    void KillTweens();

    std::vector<Ref<RectTransform>> m_buttonTransforms;
    std::vector<float> m_defaultButtonYs;
    std::vector<Tween> m_tweeners;
    bool m_in = false;
};

} // namespace tw
