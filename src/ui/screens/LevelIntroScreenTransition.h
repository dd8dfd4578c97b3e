#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/MoveTransition.h"

#include <functional>
#include <memory>

namespace tw
{

class Button;
class Graphic;
class Image;
class RectTransform;
class Text;
class Toggle;

// Every movement of the level intro's elements: the opening (text box and name slide in), the
// reveal once the level has loaded (the load image fades out while the line, the start button,
// the AR toggle and the video buttons come in), and the closing. The "in" coordinates are read
// from the layout at construction, so the authored layout is the shown state; only the named
// coordinate of each element moves. Tweens run on game time with the default ease unless
// another is named. Owned by the screen; its tweens die with it.
class LevelIntroScreenTransition
{
public:
    using Callback = std::function<void()>;

    static constexpr float TEXT_BACKGROUND_OUT = -800.0f;
    static constexpr float LINE_OUT = 110.0f;
    static constexpr float TEXT_OUT = 0.0f;
    static constexpr float START_BUTTON_OUT = 230.0f;
    static constexpr float CIRCLE_OUT = -675.0f;
    static constexpr float VIDEO_OUT = -130.0f;
    static constexpr float AR_TOGGLE_OUT = 230.0f;

    LevelIntroScreenTransition(Text* nameText, Text* nickNameText, Button* startLevelButton,
                               Image* loadFadeImage, Image* circleImage, RectTransform* lineTransform,
                               RectTransform* textBox, Image* background, RectTransform* videoButtons,
                               Toggle* arMode);
    ~LevelIntroScreenTransition();
    LevelIntroScreenTransition(const LevelIntroScreenTransition&) = delete;
    LevelIntroScreenTransition& operator=(const LevelIntroScreenTransition&) = delete;

    // Every element to its out state at once: the level hidden, the texts invisible, the boxes out.
    void Reset();
    void DoScreenOpeningTransition(float duration, Callback onComplete);
    void DoPostLevelLoadTransition(float duration, Callback onCompleteShortTransitions, Callback onComplete);
    void DoScreenClosingTranstion(float duration, Callback onComplete);

    bool LoadFadeRunning() const { return m_loadFadeTweener.IsActive(); }

    // Finishes a running load fade at once (with its callback), then fades the load image to
    // `target`; `onComplete` runs when that fade completes.
    void FadeLoadImage(float target, float duration, Callback onComplete);

private:
    Tween MoveX(const Ref<RectTransform>& rect, float x, float duration);
    Tween MoveY(const Ref<RectTransform>& rect, float y, float duration);
    Tween FadeTo(const Ref<Graphic>& graphic, float alpha, float duration);
    void KillAll();

    Ref<Text> m_nameText;
    Ref<Text> m_nickNameText;
    Ref<Button> m_startLevelButton;
    Ref<Image> m_loadFadeImage;
    Ref<Image> m_circleImage;
    Ref<RectTransform> m_lineTransform;
    Ref<RectTransform> m_textBox;
    Ref<Image> m_background;
    Ref<RectTransform> m_videoButtons;
    Ref<Toggle> m_ARMode;
    Ref<RectTransform> m_nameTextTransform;
    Ref<RectTransform> m_startButtonTransform;
    Ref<RectTransform> m_circleTransform;
    Ref<RectTransform> m_ARToggleTransform;
    float m_textBoxIn = 0.0f;
    float m_lineIn = 0.0f;
    float m_textIn = 0.0f;
    float m_startButtonIn = 0.0f;
    float m_circleIn = 0.0f;
    float m_ARToggleIn = 0.0f;
    std::unique_ptr<MoveTransition> m_videoMoveTransition;
    Tween m_loadFadeTweener;
};

} // namespace tw
