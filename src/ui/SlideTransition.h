#pragma once

#include "platform/core/Ref.h"

#include <functional>

namespace tw
{

class GameObject;
class RectTransform;

// Slides an object's rectangle along x between where it was at construction (in) and that x plus
// `offset` (out), keeping y, on game time. It keeps no tween: overlapping calls run side by side
// on the same property, and every call's callback runs when its own tween arrives.
class SlideTransition
{
public:
    using Callback = std::function<void()>;

    // An object without a rectangle makes a transition that does nothing.
    SlideTransition(GameObject& obj, float offset);

    // Jumps to the out x, keeping y.
    void Reset();
    void TransitionIn(float transitionTime, Callback onComplete);
    void TransitionOut(float transitionTime, Callback onComplete);

    float Amount() const { return m_amount; }
    float InitialPosition() const { return m_initialPosition; }

private:
    void Slide(float x, float transitionTime, Callback onComplete);

    float m_amount = 0.0f;
    float m_initialPosition = 0.0f;
    Ref<RectTransform> m_rectTransform;
};

} // namespace tw
