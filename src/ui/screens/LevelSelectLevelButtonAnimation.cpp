/*
 * Opens and collapses a name box with two tweens that run side by side, one on the box's size and
 * one on the text's alpha. The constructor records the shown size and rotation, and later openings
 * and resets return to them. Reset and both Start methods kill the running tweens first, so that
 * an old animation does not fight the new one over the same property. ShowTextBox and HideTextBox
 * write an end state directly and leave running tweens alone.
 */
#include "ui/screens/LevelSelectLevelButtonAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tw
{

// Must run while the button is in its shown layout: a box that is already collapsed would record
// width 0, and StartShowAnimation would then open it to nothing.
LevelSelectLevelButtonAnimation::LevelSelectLevelButtonAnimation(RectTransform& buttonRoot,
                                                                 RectTransform& textBox, Text& text,
                                                                 bool leftSidedText)
    : m_buttonRoot(&buttonRoot), m_textBox(&textBox), m_text(&text), m_leftSidedText(leftSidedText),
      m_showRotation(buttonRoot.GetTransform().LocalRotation()), m_showTextBoxSize(textBox.SizeDelta())
{
}

LevelSelectLevelButtonAnimation::~LevelSelectLevelButtonAnimation()
{
    KillTweens();
}

void LevelSelectLevelButtonAnimation::Reset(bool visible)
{
    KillTweens();
    if (RectTransform* root = m_buttonRoot.Get())
    {
        root->GetTransform().SetLocalRotation(m_showRotation);
    }
    if (visible)
    {
        HideTextBox();
    }
    else
    {
        ShowTextBox();
    }
}

void LevelSelectLevelButtonAnimation::ShowTextBox()
{
    if (RectTransform* box = m_textBox.Get())
    {
        box->SetSizeDelta(m_showTextBoxSize);
    }
    if (Text* text = m_text.Get())
    {
        text->SetAlpha(1.0f);
    }
}

void LevelSelectLevelButtonAnimation::HideTextBox()
{
    if (RectTransform* box = m_textBox.Get())
    {
        // Only the width collapses; the height is kept, so the box later opens along x alone.
        box->SetSizeDelta({0.0f, box->SizeDelta().y});
    }
    if (Text* text = m_text.Get())
    {
        text->SetAlpha(0.0f);
    }
}

void LevelSelectLevelButtonAnimation::StartShowAnimation(float duration)
{
    KillTweens();
    // With a duration of 0.4 the text waits 0.2 and fades for 0.2, so it finishes together with
    // the box at 0.4.
    TweenText(1.0f, duration * 0.5f, duration * 0.5f);
    TweenBox(m_showTextBoxSize, duration);
}

void LevelSelectLevelButtonAnimation::StartIntroTriggerAnimation(float duration)
{
    KillTweens();
    TweenText(0.0f, duration * 0.5f, 0.0f);
    const RectTransform* box = m_textBox.Get();
    // The target repeats the current height so that only the width moves. The stored height merely
    // fills in when the box is gone, and the tween's setter then writes nothing.
    TweenBox({0.0f, box ? box->SizeDelta().y : m_showTextBoxSize.y}, duration);
}

void LevelSelectLevelButtonAnimation::TweenText(float alpha, float duration, float delay)
{
    // The lambdas capture a copy of the Ref, not this object, and check it on each call, so a text
    // that has gone away is skipped.
    const Ref<Text> text = m_text;
    m_textTween = TweenService::Instance()
                      .To(
                          [text]
                          {
                              const Text* t = text.Get();
                              return t ? t->Alpha() : 0.0f;
                          },
                          [text](float a)
                          {
                              if (Text* t = text.Get())
                              {
                                  t->SetAlpha(a);
                              }
                          },
                          alpha, duration)
                      .SetDelay(delay);
}

void LevelSelectLevelButtonAnimation::TweenBox(const Vector2& size, float duration)
{
    const Ref<RectTransform> box = m_textBox;
    m_boxTween = TweenService::Instance().To(
        [box]
        {
            const RectTransform* b = box.Get();
            return b ? b->SizeDelta() : Vector2();
        },
        [box](const Vector2& s)
        {
            if (RectTransform* b = box.Get())
            {
                b->SetSizeDelta(s);
            }
        },
        size, duration);
}

void LevelSelectLevelButtonAnimation::KillTweens()
{
    m_textTween.Kill();
    m_boxTween.Kill();
    m_textTween = {};
    m_boxTween = {};
}

} // namespace tw
