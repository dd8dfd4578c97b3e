/*
 * Runs the entrance of the level failed screen by hiding its parts and then bringing them in on
 * staggered timings. Construction wraps the four sliding rects in movers and notes the alpha the
 * background starts with. Reset puts the parts in their hidden state, and MoveIn animates from the
 * state it finds, so a full entrance needs Reset first. The two fades are held as tween handles so
 * that a later call or the destructor can stop them.
 */
#include "ui/screens/LevelFailedScreenTransition.h"

#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/MoveTransition.h"

namespace tw
{

namespace
{
// A missing rect gives a null mover, which the loops in Reset and MoveIn skip.
std::unique_ptr<MoveTransition> MakeMove(RectTransform* rect, float x, float y)
{
    return rect ? std::make_unique<MoveTransition>(*rect, x, y, false) : nullptr;
}
} // namespace

// Build this while the background still has its authored alpha. If it were read after a Reset, 0
// would be stored and MoveIn would fade the background from 0 to 0.
LevelFailedScreenTransition::LevelFailedScreenTransition(RectTransform* additionalButtonsRoot,
                                                         RectTransform* restartButton, CanvasGroup* textRoot,
                                                         Image* backgroundImage,
                                                         RectTransform* continueButton,
                                                         RectTransform* continueText)
    : m_additionalButtonsRoot(MakeMove(additionalButtonsRoot, MAINMENU_OUT, 0.0f)),
      m_restartButton(MakeMove(restartButton, RESTART_OUT, 0.0f)),
      m_continueButton(MakeMove(continueButton, 0.0f, CONTINUE_OUT)),
      m_continueText(MakeMove(continueText, CONTINUE_TEXT_OUT, 0.0f)), m_text(textRoot),
      m_backgroundImage(backgroundImage), m_backgroundAlpha(backgroundImage ? backgroundImage->Alpha() : 1.0f)
{
}

// Defined here because the header only forward-declares MoveTransition, and destroying the
// unique_ptr members needs the complete type.
LevelFailedScreenTransition::~LevelFailedScreenTransition()
{
    m_textTween.Kill();
    m_backgroundTween.Kill();
}

void LevelFailedScreenTransition::Reset()
{
    // Stopped before the alphas are zeroed, or a running fade would write its own value over them
    // on its next update.
    m_textTween.Kill();
    m_backgroundTween.Kill();
    for (MoveTransition* move :
         {m_additionalButtonsRoot.get(), m_restartButton.get(), m_continueButton.get(), m_continueText.get()})
    {
        if (move)
        {
            move->SetOut();
        }
    }
    if (CanvasGroup* text = m_text.Get())
    {
        text->SetAlpha(0.0f);
    }
    if (Image* background = m_backgroundImage.Get())
    {
        background->SetAlpha(0.0f);
    }
}

void LevelFailedScreenTransition::MoveIn(float duration, float /*delay*/)
{
    const float d = duration;
    for (MoveTransition* move :
         {m_additionalButtonsRoot.get(), m_restartButton.get(), m_continueButton.get(), m_continueText.get()})
    {
        if (move)
        {
            // With a duration of 2 the movers wait 1.4 and slide for 0.6, landing at 2.0 together
            // with the text fade. The background is already done at 1.0.
            move->MoveIn(0.3f * d, 0.7f * d, nullptr, Ease::OutQuad);
        }
    }
    TweenService& tweens = TweenService::Instance();
    // A repeated call replaces the earlier fades, so two tweens do not drive one alpha.
    m_textTween.Kill();
    m_backgroundTween.Kill();
    if (m_text)
    {
        // The lambdas hold their own Ref, not this object, and test it on each call in case the
        // element has gone.
        const Ref<CanvasGroup> text = m_text;
        m_textTween = tweens
                          .To(
                              [text]
                              {
                                  const CanvasGroup* t = text.Get();
                                  return t ? t->Alpha() : 1.0f;
                              },
                              [text](float alpha)
                              {
                                  if (CanvasGroup* t = text.Get())
                                  {
                                      t->SetAlpha(alpha);
                                  }
                              },
                              1.0f, d)
                          .SetEase(Ease::Linear)
                          .SetUpdate(UpdateType::Real);
    }
    if (m_backgroundImage)
    {
        const Ref<Image> background = m_backgroundImage;
        m_backgroundTween = tweens
                                .To(
                                    [background]
                                    {
                                        const Image* b = background.Get();
                                        // Read only as a fallback when the image is gone; the
                                        // setter then writes nothing.
                                        return b ? b->Alpha() : 1.0f;
                                    },
                                    [background](float alpha)
                                    {
                                        if (Image* b = background.Get())
                                        {
                                            b->SetAlpha(alpha);
                                        }
                                    },
                                    m_backgroundAlpha, d / 2.0f)
                                .SetEase(Ease::Linear)
                                .SetUpdate(UpdateType::Real);
    }
}

} // namespace tw
