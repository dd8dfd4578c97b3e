#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <memory>

namespace tw
{

class CanvasGroup;
class Image;
class MoveTransition;
class RectTransform;

// The level failed screen's entrance, all on unscaled time (the game stands still behind it): the
// button column slides in from the left, restart from the right, continue from below and the
// continue counter from the right, while the texts and the background fade in. The elements must
// outlive this object; any of them may be missing (its part is skipped).
class LevelFailedScreenTransition
{
public:
    static constexpr float MAINMENU_OUT = -240.0f;
    static constexpr float RESTART_OUT = 410.0f;
    static constexpr float CONTINUE_OUT = -240.0f;
    static constexpr float CONTINUE_TEXT_OUT = 240.0f;

    LevelFailedScreenTransition(RectTransform* additionalButtonsRoot, RectTransform* restartButton,
                                CanvasGroup* textRoot, Image* backgroundImage, RectTransform* continueButton,
                                RectTransform* continueText);
    ~LevelFailedScreenTransition();
    LevelFailedScreenTransition(const LevelFailedScreenTransition&) = delete;
    LevelFailedScreenTransition& operator=(const LevelFailedScreenTransition&) = delete;

    // The four movers out, the texts and the background transparent.
    void Reset();
    // Over d: the movers slide in over 0.3 d after 0.7 d (out-quad), the texts fade in over d and
    // the background over d/2 (linear). `delay` is not used.
    void MoveIn(float duration, float delay);

private:
    std::unique_ptr<MoveTransition> m_additionalButtonsRoot;
    std::unique_ptr<MoveTransition> m_restartButton;
    std::unique_ptr<MoveTransition> m_continueButton;
    std::unique_ptr<MoveTransition> m_continueText;
    Ref<CanvasGroup> m_text;
    Ref<Image> m_backgroundImage;
    float m_backgroundAlpha = 1.0f; // the authored alpha the background fades in to
    Tween m_textTween;
    Tween m_backgroundTween;
};

} // namespace tw
