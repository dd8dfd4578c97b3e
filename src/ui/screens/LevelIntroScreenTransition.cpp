/*
 * Animates the parts of the level intro through opening, reveal after loading, and closing. The
 * constructor records the resting positions, Reset moves the parts out, and the three Do methods
 * tween between those two states. MoveX, MoveY and FadeTo build the tweens and tag them with this
 * object, which lets KillAll stop them together. The video panel has a mover of its own, and the
 * load image a separate handle, because its fade can be asked for again while one is running.
 */
#include "ui/screens/LevelIntroScreenTransition.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <utility>

namespace tw
{

namespace
{
// Lets the constructor look up the rects of optional elements without testing each one.
RectTransform* RectOf(Component* component)
{
    return component ? component->GetGameObject().GetComponent<RectTransform>() : nullptr;
}
} // namespace

LevelIntroScreenTransition::LevelIntroScreenTransition(Text* nameText, Text* nickNameText,
                                                       Button* startLevelButton, Image* loadFadeImage,
                                                       Image* circleImage, RectTransform* lineTransform,
                                                       RectTransform* textBox, Image* background,
                                                       RectTransform* videoButtons, Toggle* arMode)
    : m_nameText(nameText), m_nickNameText(nickNameText), m_startLevelButton(startLevelButton),
      m_loadFadeImage(loadFadeImage), m_circleImage(circleImage), m_lineTransform(lineTransform),
      m_textBox(textBox), m_background(background), m_videoButtons(videoButtons), m_ARMode(arMode),
      m_nameTextTransform(RectOf(nameText)), m_startButtonTransform(RectOf(startLevelButton)),
      m_circleTransform(RectOf(circleImage)), m_ARToggleTransform(RectOf(arMode))
{
    // These are the places the entrances return to, so the elements must be at rest now. A text
    // box found at x 40 is sent to TEXT_BACKGROUND_OUT by Reset and tweened back to 40 by the
    // opening. Missing elements get 0, which has no effect.
    m_textBoxIn = textBox ? textBox->AnchoredPosition().x : 0.0f;
    m_lineIn = lineTransform ? lineTransform->AnchoredPosition().y : 0.0f;
    m_textIn = m_nameTextTransform ? m_nameTextTransform->AnchoredPosition().x : 0.0f;
    m_startButtonIn = m_startButtonTransform ? m_startButtonTransform->AnchoredPosition().x : 0.0f;
    m_circleIn = m_circleTransform ? m_circleTransform->AnchoredPosition().x : 0.0f;
    m_ARToggleIn = m_ARToggleTransform ? m_ARToggleTransform->AnchoredPosition().x : 0.0f;
    if (videoButtons)
    {
        m_videoMoveTransition = std::make_unique<MoveTransition>(*videoButtons, 0.0f, VIDEO_OUT, true);
    }
}

LevelIntroScreenTransition::~LevelIntroScreenTransition()
{
    // Keeps tweens and their completion callbacks from running on after the transition is gone.
    KillAll();
}

void LevelIntroScreenTransition::KillAll()
{
    TweenService::Instance().KillTarget(this);
}

namespace
{
// Writes one axis and reads the other back, so it leaves y as it stands.
void SetX(RectTransform* rect, float x)
{
    if (rect)
    {
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    }
}

void SetY(RectTransform* rect, float y)
{
    if (rect)
    {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    }
}

void SetAlpha(Graphic* graphic, float alpha)
{
    if (graphic)
    {
        graphic->SetAlpha(alpha);
    }
}
} // namespace

// Prepares for an opening. Running tweens are killed first, or they would move the elements away
// from the values set here.
void LevelIntroScreenTransition::Reset()
{
    KillAll();
    if (RectTransform* line = m_lineTransform.Get())
    {
        // The closing switches the line and the text box off when they are out, so both have to be
        // active again before they can be seen sliding in.
        line->GetGameObject().SetActive(true);
    }
    if (RectTransform* box = m_textBox.Get())
    {
        box->GetGameObject().SetActive(true);
    }
    SetAlpha(m_nameText.Get(), 0.0f);
    SetAlpha(m_nickNameText.Get(), 0.0f);
    SetAlpha(m_circleImage.Get(), 1.0f);
    // Opaque, so that it hides the scene until DoPostLevelLoadTransition fades it.
    SetAlpha(m_loadFadeImage.Get(), 1.0f);
    SetAlpha(m_background.Get(), 1.0f);
    SetX(m_textBox.Get(), TEXT_BACKGROUND_OUT);
    SetX(m_nameTextTransform.Get(), TEXT_OUT);
    SetY(m_lineTransform.Get(), LINE_OUT);
    SetX(m_startButtonTransform.Get(), START_BUTTON_OUT);
    SetX(m_ARToggleTransform.Get(), AR_TOGGLE_OUT);
    // The circle goes to its resting place, not out: the opening does not move it, and only the
    // closing sends it away.
    SetX(m_circleTransform.Get(), m_circleIn);
    if (m_videoMoveTransition)
    {
        m_videoMoveTransition->SetOut();
    }
}

// Tweens x from its present value. The lambdas hold a Ref copy, so if the rect goes away the read
// gives 0 and the write is skipped. The handle is returned so that callers can add a delay or a
// completion callback.
Tween LevelIntroScreenTransition::MoveX(const Ref<RectTransform>& rect, float x, float duration)
{
    return TweenService::Instance()
        .To(
            [rect]
            {
                const RectTransform* r = rect.Get();
                return r ? r->AnchoredPosition().x : 0.0f;
            },
            [rect](float value) { SetX(rect.Get(), value); }, x, duration)
        .SetUpdate(UpdateType::Normal)
        .SetTarget(this);
}

Tween LevelIntroScreenTransition::MoveY(const Ref<RectTransform>& rect, float y, float duration)
{
    return TweenService::Instance()
        .To(
            [rect]
            {
                const RectTransform* r = rect.Get();
                return r ? r->AnchoredPosition().y : 0.0f;
            },
            [rect](float value) { SetY(rect.Get(), value); }, y, duration)
        .SetUpdate(UpdateType::Normal)
        .SetTarget(this);
}

// Takes the Graphic base, so one helper serves both texts and images.
Tween LevelIntroScreenTransition::FadeTo(const Ref<Graphic>& graphic, float alpha, float duration)
{
    return TweenService::Instance()
        .To(
            [graphic]
            {
                const Graphic* g = graphic.Get();
                return g ? g->Alpha() : 0.0f;
            },
            [graphic](float value) { SetAlpha(graphic.Get(), value); }, alpha, duration)
        .SetUpdate(UpdateType::Normal)
        .SetTarget(this);
}

void LevelIntroScreenTransition::DoScreenOpeningTransition(float duration, Callback onComplete)
{
    MoveX(m_textBox, m_textBoxIn, duration);
    MoveX(m_nameTextTransform, m_textIn, duration / 2).SetDelay(duration / 2);
    FadeTo(Ref<Graphic>(m_nickNameText.Get()), 1.0f, duration / 2).SetDelay(duration / 2);
    // Carries onComplete because it ends last, together with the box. The tween is made even when
    // the name text is missing, so the callback does not depend on that element.
    FadeTo(Ref<Graphic>(m_nameText.Get()), 1.0f, duration / 2)
        .SetDelay(duration / 2)
        .OnComplete(
            [onComplete = std::move(onComplete)]
            {
                if (onComplete)
                {
                    onComplete();
                }
            });
}

// Has two ends: onCompleteShortTransitions when the line is in, after a quarter of the duration,
// and onComplete when the load image has finished fading.
void LevelIntroScreenTransition::DoPostLevelLoadTransition(float duration,
                                                           Callback onCompleteShortTransitions,
                                                           Callback onComplete)
{
    FadeLoadImage(0.0f, duration, std::move(onComplete));
    MoveY(m_lineTransform, m_lineIn, duration / 4)
        .OnComplete(
            [shortDone = std::move(onCompleteShortTransitions)]
            {
                if (shortDone)
                {
                    shortDone();
                }
            });
    MoveX(m_startButtonTransform, m_startButtonIn, duration / 4);
    MoveX(m_ARToggleTransform, m_ARToggleIn, duration / 4);
    if (m_videoMoveTransition)
    {
        // Given the same quarter as the other controls and no delay, so the video panel arrives
        // with them.
        m_videoMoveTransition->MoveIn(duration / 4, 0.0f, nullptr, Ease::OutQuad);
    }
}

// Staggers the exits. With a duration of 2 the line is gone at 0.3, the name, start button and AR
// toggle at 0.5, the text box and nickname at 1, and the background at 2. The load image is not
// touched.
void LevelIntroScreenTransition::DoScreenClosingTranstion(float duration, Callback onComplete)
{
    const Ref<RectTransform> box = m_textBox;
    MoveX(m_textBox, TEXT_BACKGROUND_OUT, duration / 2)
        .OnComplete(
            [box]
            {
                if (RectTransform* b = box.Get())
                {
                    // Switched off only once it is fully out, so the slide stays visible; Reset
                    // turns it on again.
                    b->GetGameObject().SetActive(false);
                }
            });
    MoveX(m_nameTextTransform, TEXT_OUT, duration / 4);
    FadeTo(Ref<Graphic>(m_nameText.Get()), 0.0f, duration / 4);
    FadeTo(Ref<Graphic>(m_nickNameText.Get()), 0.0f, duration / 2);
    const Ref<RectTransform> line = m_lineTransform;
    MoveY(m_lineTransform, LINE_OUT, 0.15f * duration)
        .OnComplete(
            [line]
            {
                if (RectTransform* l = line.Get())
                {
                    l->GetGameObject().SetActive(false);
                }
            });
    MoveX(m_startButtonTransform, START_BUTTON_OUT, duration / 4);
    MoveX(m_ARToggleTransform, AR_TOGGLE_OUT, duration / 4);
    FadeTo(Ref<Graphic>(m_background.Get()), 0.0f, duration);
    if (m_videoMoveTransition)
    {
        m_videoMoveTransition->MoveOut(duration / 4, 0.0f, nullptr, Ease::OutQuad);
    }
    MoveX(m_circleTransform, CIRCLE_OUT, duration);
    // The circle moves for the whole duration but fades only in the second half. This fade ends at
    // the full duration, which makes it the one to report completion.
    FadeTo(Ref<Graphic>(m_circleImage.Get()), 0.0f, duration / 2)
        .SetDelay(duration / 2)
        .OnComplete(
            [onComplete = std::move(onComplete)]
            {
                if (onComplete)
                {
                    onComplete();
                }
            });
}

// The one place that fades the load image. An earlier fade still under way is completed first, so
// it reaches its target instead of stopping halfway and two fades do not compete for the alpha.
void LevelIntroScreenTransition::FadeLoadImage(float target, float duration, Callback onComplete)
{
    if (m_loadFadeTweener.IsActive())
    {
        m_loadFadeTweener.Complete(true);
    }
    m_loadFadeTweener.Kill();
    // Built by FadeTo, so it carries the common tag and Reset stops it too; the handle is then no
    // longer active and the next call skips the completion step.
    m_loadFadeTweener = FadeTo(Ref<Graphic>(m_loadFadeImage.Get()), target, duration)
                            .OnComplete(
                                [onComplete = std::move(onComplete)]
                                {
                                    if (onComplete)
                                    {
                                        onComplete();
                                    }
                                });
}

} // namespace tw
