/*
 * Swings an image's alpha by chaining tweens: each fade, when done, starts the opposite one.
 * FadeIn and FadeOut check whether the component is still enabled and otherwise hand over to
 * FadeAway, which ends the chain. At most one tween is held in m_tween, and each new fade kills
 * the one before.
 */
#include "ar/PulseEffect.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"

namespace tw
{

void PulseEffect::Awake()
{
    m_image = GetGameObject().GetComponent<Image>();
    if (Image* image = m_image.Get())
    {
        image->SetAlpha(0.0f);
    }
}

void PulseEffect::OnEnable()
{
    Image* image = m_image.Get();
    if (!image)
    {
        return;
    }
    // Starts from nothing even if a fade from the last disable is still running; Fade then kills
    // that one.
    image->SetAlpha(0.0f);
    image->SetEnabled(true);
    Fade(1.0f, false);
}

void PulseEffect::OnDestroy()
{
    // The tween's callbacks hold this component's pointer and must not run after it is gone.
    m_tween.Kill();
}

void PulseEffect::OnDisable()
{
    // The running fade ends the swing: once it is done, the image fades away.
    if (!m_tween.IsActive())
    {
        FadeAway();
    }
}

// Falls to 0.5, after which Fade's completion calls FadeIn; the two keep calling each other this
// way while enabled.
void PulseEffect::FadeOut()
{
    if (Enabled())
    {
        Fade(0.5f, true);
    }
    else
    {
        FadeAway();
    }
}

void PulseEffect::FadeIn()
{
    if (Enabled())
    {
        Fade(1.0f, false);
    }
    else
    {
        FadeAway();
    }
}

void PulseEffect::FadeAway()
{
    Image* image = m_image.Get();
    if (!image)
    {
        return;
    }
    m_tween.Kill();
    m_tween = TweenService::Instance()
                  .To([this] { return m_image ? m_image->Alpha() : 0.0f; },
                      [this](float a)
                      {
                          if (Image* i = m_image.Get())
                          {
                              i->SetAlpha(a);
                          }
                      },
                      0.0f, FADE_TIME)
                  .SetEase(Ease::InOutBack)
                  .OnComplete(
                      [this]
                      {
                          // Clears the finished tween, so OnDisable's IsActive check does not see
                          // it.
                          m_tween = {};
                          if (Image* i = m_image.Get(); i && !Enabled())
                          {
                              i->SetEnabled(false);
                          }
                      });
}

// The back easing overshoots, so alpha values slightly beyond the start or target can be passed on
// during a fade.
void PulseEffect::Fade(float target, bool thenFadeIn)
{
    m_tween.Kill();
    m_tween = TweenService::Instance()
                  .To([this] { return m_image ? m_image->Alpha() : 0.0f; },
                      [this](float a)
                      {
                          if (Image* i = m_image.Get())
                          {
                              i->SetAlpha(a);
                          }
                      },
                      target, FADE_TIME)
                  .SetEase(Ease::InOutBack)
                  .OnComplete(
                      [this, thenFadeIn]
                      {
                          // Cleared before the next fade starts, because that fade stores its own
                          // tween here and a later reset would wipe it.
                          m_tween = {};
                          if (thenFadeIn)
                          {
                              FadeIn();
                          }
                          else
                          {
                              FadeOut();
                          }
                      });
}

} // namespace tw
