#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class RectTransform;

// An element below a UISafeAreaRoot that escapes it again: on a very wide phone aspect it undoes
// the root's scale and offset so that it covers the whole canvas (a full-screen background);
// otherwise it stays as authored. Refreshed on its first frame and by its safe-area root.
class UISafeAreaIgnoreRoot : public Component
{
public:
    void Refresh();
    void Start() override;

    static void Describe(TypeDescriptor<UISafeAreaIgnoreRoot>&) {}

private:
    void Initialise();

    Ref<RectTransform> m_rectTransform;
    Ref<RectTransform> m_safeAreaRootTransform;
    Ref<RectTransform> m_canvasTransform;
    bool m_initialised = false;
};

} // namespace tw
