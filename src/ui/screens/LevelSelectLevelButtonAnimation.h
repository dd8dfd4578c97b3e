#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace tw
{

class RectTransform;
class Text;

// The name box of one level button opening and closing: collapsed (width 0, name transparent)
// before the level select's entry transition opens it, and closed again when the button is
// pressed and the select zooms into the level intro. The shown size and the button's rotation are
// those at construction. Tweens run on game time; the elements must outlive this object.
class LevelSelectLevelButtonAnimation
{
public:
    LevelSelectLevelButtonAnimation(RectTransform& buttonRoot, RectTransform& textBox, Text& text,
                                    bool leftSidedText);
    ~LevelSelectLevelButtonAnimation();
    LevelSelectLevelButtonAnimation(const LevelSelectLevelButtonAnimation&) = delete;
    LevelSelectLevelButtonAnimation& operator=(const LevelSelectLevelButtonAnimation&) = delete;

    // Rotation back to the shown one; visible: the box collapsed, ready for StartShowAnimation;
    // not visible: the box and name shown (the page is not on screen, so nothing animates there).
    void Reset(bool visible);
    void ShowTextBox();
    void HideTextBox();
    // The name fades in over d/2 after d/2 while the box opens over d.
    void StartShowAnimation(float duration);
    // The name fades out over d/2 while the box closes over d.
    void StartIntroTriggerAnimation(float duration);

    bool LeftSidedText() const { return m_leftSidedText; }
    RectTransform* ButtonRoot() const { return m_buttonRoot.Get(); }
    const Quaternion& ShowRotation() const { return m_showRotation; }

private:
    void KillTweens();
    void TweenText(float alpha, float duration, float delay);
    void TweenBox(const Vector2& size, float duration);

    Ref<RectTransform> m_buttonRoot;
    Ref<RectTransform> m_textBox;
    Ref<Text> m_text;
    bool m_leftSidedText = false;
    Quaternion m_showRotation;
    Vector2 m_showTextBoxSize;
    Tween m_textTween;
    Tween m_boxTween;
};

} // namespace tw
