#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/SlideTransition.h"

#include <functional>
#include <memory>

namespace tw
{

class Button;
class Graphic;
class Image;
class Text;

// The AR setup screen's entrance and exit: the back button slides in from the left, the Done
// button from the right once a location is found, a full-screen fade image and the hint text
// cross-fade.
class ARSetupScreenTransition
{
public:
    using Callback = std::function<void()>;
    static constexpr float CIRCLE_OUT = -675.0f;
    static constexpr float DONE_BUTTON_OUT = 425.0f;

    // Puts the done button at its out position.
    ARSetupScreenTransition(Text* hintText, Image* backImage, Image* fade, Button* doneButton);

    void Reset();
    void TransitionIn(float transitionTime, Callback onComplete);
    void TransitionOut(float transitionTime, Callback onComplete);
    void OnValidSetup(float transitionTime, Callback onComplete);

private:
    void FadeTo(Graphic* graphic, float alpha, float duration, float delay, Callback onComplete);

    Ref<Image> m_backImage;
    Ref<Image> m_fade;
    Ref<Button> m_doneButton;
    Ref<Text> m_hintText;
    Ref<Graphic> m_hintBackground;
    std::unique_ptr<SlideTransition> m_backButtonTransition;
    std::unique_ptr<SlideTransition> m_doneButtonTransition;
};

} // namespace tw
