/*
 * Reveals the level select by fading a full cover image to transparent while the area's level
 * buttons play their show animations. Reset puts the cover back to opaque, and StartTransition
 * then runs the fade and the buttons over the same duration. The end of the fade clears
 * m_transitioning and calls the completion callback.
 */
#include "ui/screens/LevelSelectShowTransition.h"

#include "platform/tween/TweenService.h"
#include "platform/ui/Graphic.h"
#include "ui/screens/AreaLevelButton.h"
#include "ui/screens/LevelAreaUI.h"
#include "ui/screens/LevelSelectLines.h"

#include <utility>

namespace tw
{

LevelSelectShowTransition::LevelSelectShowTransition(Graphic* transitionFadeImage, LevelSelectLines* lines,
                                                     Callback onComplete)
    : m_transitionFadeImage(transitionFadeImage), m_lines(lines), m_onComplete(std::move(onComplete))
{
}

LevelSelectShowTransition::~LevelSelectShowTransition()
{
    // The completion lambda captures this, so the fade must not outlive the object.
    m_fadeTween.Kill();
}

void LevelSelectShowTransition::Reset()
{
    // The fade is stopped before alpha is set, as a running one would lower it again.
    m_fadeTween.Kill();
    m_fadeTween = {};
    if (Graphic* fade = m_transitionFadeImage.Get())
    {
        fade->SetAlpha(1.0f);
    }
    m_transitioning = false;
}

void LevelSelectShowTransition::StartTransition(LevelAreaUI* areaUi, float duration)
{
    m_transitioning = true;
    // Without an area no button animates, but the fade and its completion still run, so the
    // callback is not lost.
    if (areaUi)
    {
        for (const Ref<AreaLevelButton>& button : areaUi->LevelButtons())
        {
            AreaLevelButton* b = button.Get();
            // Hidden gold levels are skipped, so the reveal does not animate them.
            if (b && !b->IsHiddenGoldLevel() && b->Transition())
            {
                b->Transition()->StartShowAnimation(duration);
            }
        }
    }
    m_fadeTween.Kill();
    const Ref<Graphic> fade = m_transitionFadeImage;
    // The fade begins at the image's present alpha, so Reset must come first for a reveal from
    // full cover.
    m_fadeTween = TweenService::Instance()
                      .To(
                          [fade]
                          {
                              const Graphic* g = fade.Get();
                              return g ? g->Alpha() : 0.0f;
                          },
                          [fade](float a)
                          {
                              if (Graphic* g = fade.Get())
                              {
                                  g->SetAlpha(a);
                              }
                          },
                          0.0f, duration)
                      .OnComplete(
                          [this]
                          {
                              // The state is cleared before the callback, so the callback sees the
                              // transition as finished and can start another without its handle
                              // being wiped afterwards.
                              m_fadeTween = {};
                              m_transitioning = false;
                              if (m_onComplete)
                              {
                                  m_onComplete();
                              }
                          });
}

} // namespace tw
