#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tw
{

class RectTransform;
class Text;

// The development gallery (scene "UIGallery"): on its canvas, every widget in every state, the
// sprites of the UI atlas, the shapes and lines, a scroll view, each face of the font stack with a
// line in each of the eleven languages, the icons, and a clock that changes its text every frame
// (the allocation benchmark's steady state). Built in Awake below the object's canvas; people and
// render tests look at it.
class UIGallery : public Component
{
public:
    static void Describe(TypeDescriptor<UIGallery>&) {}

    void Awake() override;
    void Update() override;

    Text* Clock() const { return m_clock.Get(); }

private:
    Ref<Text> m_clock;
    float m_elapsed = 0.0f;
    char m_clockText[32] = {};
};

} // namespace tw
