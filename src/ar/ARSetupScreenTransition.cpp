/*
 * Animates the setup screen's buttons, full-screen fade and hint graphics. Reset sets the starting
 * look and should precede TransitionIn, which reveals everything except the Done button; that one
 * waits for OnValidSetup. TransitionOut reverses the fades and slides both buttons out. Completion
 * callbacks travel with a button's slide, or run at once if that button is missing.
 */
#include "ar/ARSetupScreenTransition.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tw
{

ARSetupScreenTransition::ARSetupScreenTransition(Text* hintText, Image* backImage, Image* fade,
                                                 Button* doneButton)
    : m_backImage(backImage), m_fade(fade), m_doneButton(doneButton), m_hintText(hintText)
{
    if (hintText)
    {
        // The image on the hint text's object or its nearest parent that has one.
        for (Transform* t = &hintText->GetTransform(); t && !m_hintBackground; t = t->Parent())
        {
            m_hintBackground = t->GetGameObject().GetComponent<Image>();
        }
    }
    if (backImage)
    {
        m_backButtonTransition = std::make_unique<SlideTransition>(backImage->GetGameObject(), CIRCLE_OUT);
    }
    if (doneButton)
    {
        m_doneButtonTransition =
            std::make_unique<SlideTransition>(doneButton->GetGameObject(), DONE_BUTTON_OUT);
        // Reset here as well as in Reset, so the Done button is in its starting state before the
        // screen is first shown.
        m_doneButtonTransition->Reset();
    }
}

// Like a fade on a missing graphic, a null target finishes immediately, without waiting for the
// delay, so the caller's next step isn't lost.
void ARSetupScreenTransition::FadeTo(Graphic* graphic, float alpha, float duration, float delay,
                                     Callback onComplete)
{
    if (!graphic)
    {
        if (onComplete)
        {
            onComplete();
        }
        return;
    }
    Ref<Graphic> target = graphic;
    TweenService::Instance()
        .To([target] { return target ? target->Alpha() : 0.0f; },
            [target](float a)
            {
                if (Graphic* g = target.Get())
                {
                    g->SetAlpha(a);
                }
            },
            alpha, duration)
        .SetDelay(delay)
        .OnComplete(std::move(onComplete));
}

void ARSetupScreenTransition::Reset()
{
    if (m_backButtonTransition)
    {
        m_backButtonTransition->Reset();
    }
    if (m_doneButtonTransition)
    {
        m_doneButtonTransition->Reset();
    }
    if (Image* fade = m_fade.Get())
    {
        // TransitionIn deactivates this object when its fade ends, so a repeated showing has to
        // switch it on again.
        fade->GetGameObject().SetActive(true);
        fade->SetAlpha(1.0f);
    }
    if (Text* text = m_hintText.Get())
    {
        text->SetAlpha(0.0f);
    }
    if (Graphic* background = m_hintBackground.Get())
    {
        background->SetAlpha(0.0f);
    }
}

void ARSetupScreenTransition::TransitionIn(float t, Callback onComplete)
{
    if (m_backButtonTransition)
    {
        m_backButtonTransition->TransitionIn(t, std::move(onComplete));
    }
    else if (onComplete)
    {
        onComplete();
    }
    // The fades wait for half of t and then take the other half: with t at 0.5 they start at 0.25
    // and end at 0.5, together with the slide.
    const float h = t * 0.5f;
    Ref<Image> fade = m_fade;
    FadeTo(m_fade.Get(), 0.0f, h, h,
           [fade]
           {
               if (Image* image = fade.Get())
               {
                   // Deactivated once transparent, so the invisible image doesn't stay active over
                   // the screen.
                   image->GetGameObject().SetActive(false);
               }
           });
    FadeTo(m_hintText.Get(), 1.0f, h, h, nullptr);
    FadeTo(m_hintBackground.Get(), 1.0f, h, h, nullptr);
}

void ARSetupScreenTransition::TransitionOut(float t, Callback onComplete)
{
    if (m_backButtonTransition)
    {
        m_backButtonTransition->TransitionOut(t, std::move(onComplete));
    }
    else if (onComplete)
    {
        onComplete();
    }
    if (m_doneButtonTransition)
    {
        m_doneButtonTransition->TransitionOut(t, nullptr);
    }
    if (Image* fade = m_fade.Get())
    {
        fade->GetGameObject().SetActive(true);
    }
    // On the way out the fades have no delay and finish at half of t, ahead of the slide that
    // carries onComplete.
    const float h = t * 0.5f;
    FadeTo(m_fade.Get(), 1.0f, h, 0.0f, nullptr);
    FadeTo(m_hintText.Get(), 0.0f, h, 0.0f, nullptr);
    FadeTo(m_hintBackground.Get(), 0.0f, h, 0.0f, nullptr);
}

// Only the Done button moves here; the hint panel is faded by the screen itself.
void ARSetupScreenTransition::OnValidSetup(float t, Callback onComplete)
{
    if (m_doneButtonTransition)
    {
        m_doneButtonTransition->TransitionIn(t, std::move(onComplete));
    }
    else if (onComplete)
    {
        onComplete();
    }
}

} // namespace tw
