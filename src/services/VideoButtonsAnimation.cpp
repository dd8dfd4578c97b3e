/*
 * Slides a column of buttons between y 0, where they end up inactive, and their shown y, with one
 * tween per button. The constructor records the shown positions and hides the column; MoveIn and
 * MoveOut then start the tweens, while Hide puts the column away at once. Buttons, positions and
 * tween handles are parallel vectors sharing one index. m_in flips when a move starts, not when it
 * ends, so Toggle during a slide turns it back.
 */
#include "services/VideoButtonsAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"

namespace tw
{
namespace
{
// Getter and setter look the button up through the Ref on each call, so a button destroyed during
// the slide reads as 0 and takes no write.
Tween MoveY(const Ref<RectTransform>& button, float y, float duration, Ease ease)
{
    return TweenService::Instance()
        .To(
            [button]
            {
                const RectTransform* t = button.Get();
                return t ? t->AnchoredPosition().y : 0.0f;
            },
            [button](float value)
            {
                if (RectTransform* t = button.Get())
                {
                    t->SetAnchoredPosition({t->AnchoredPosition().x, value});
                }
            },
            y, duration)
        .SetEase(ease);
}

void SetY(RectTransform& button, float y)
{
    button.SetAnchoredPosition({button.AnchoredPosition().x, y});
}
} // namespace

VideoButtonsAnimation::VideoButtonsAnimation(const std::vector<RectTransform*>& buttons, DIRECTION direction)
{
    for (RectTransform* button : buttons)
    {
        // Skipping a null before both pushes keeps the vectors' indices in step.
        if (button == nullptr)
        {
            continue;
        }
        const float y = button->AnchoredPosition().y;
        m_buttonTransforms.emplace_back(button);
        // Opening upwards mirrors the authored y: -80 is shown at 80. The y must be read before
        // Hide below sets it to 0.
        m_defaultButtonYs.push_back(direction == DIRECTION::UP ? -y : y);
    }
    m_tweeners.resize(m_buttonTransforms.size());
    Hide();
}

VideoButtonsAnimation::~VideoButtonsAnimation()
{
    // The completion callbacks capture this, so no tween may outlive the column.
    KillTweens();
}

void VideoButtonsAnimation::KillTweens()
{
    for (Tween& tween : m_tweeners)
    {
        tween.Kill();
        tween = Tween();
    }
}

void VideoButtonsAnimation::Hide()
{
    KillTweens();
    for (const Ref<RectTransform>& button : m_buttonTransforms)
    {
        if (RectTransform* t = button.Get())
        {
            SetY(*t, 0.0f);
            t->GetGameObject().SetActive(false);
        }
    }
    m_in = false;
}

void VideoButtonsAnimation::Toggle(float duration)
{
    if (m_in)
    {
        MoveOut(duration);
    }
    else
    {
        MoveIn(duration);
    }
}

void VideoButtonsAnimation::MoveIn(float duration)
{
    if (m_in)
    {
        return;
    }
    // Without this, a MoveOut still running would go on pulling the buttons to 0 and then switch
    // them off.
    KillTweens();
    for (size_t i = 0; i < m_buttonTransforms.size(); ++i)
    {
        if (RectTransform* t = m_buttonTransforms[i].Get())
        {
            t->GetGameObject().SetActive(true);
            m_tweeners[i] = MoveY(m_buttonTransforms[i], m_defaultButtonYs[i], duration, Ease::OutSine)
                                .OnComplete([this, i] { m_tweeners[i] = Tween(); });
        }
    }
    m_in = true;
}

void VideoButtonsAnimation::MoveOut(float duration)
{
    if (!m_in)
    {
        return;
    }
    KillTweens();
    for (size_t i = 0; i < m_buttonTransforms.size(); ++i)
    {
        const Ref<RectTransform> button = m_buttonTransforms[i];
        if (button.Get() != nullptr)
        {
            // The button stays active until its own slide ends, so it remains visible on the way
            // out.
            m_tweeners[i] = MoveY(button, 0.0f, duration, Ease::InSine)
                                .OnComplete(
                                    [this, i, button]
                                    {
                                        m_tweeners[i] = Tween();
                                        if (RectTransform* t = button.Get())
                                        {
                                            t->GetGameObject().SetActive(false);
                                        }
                                    });
        }
    }
    m_in = false;
}

} // namespace tw
