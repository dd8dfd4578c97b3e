#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"

#include <vector>

namespace tw
{

template <typename T> class TypeDescriptor;
class CanvasScaler;
class RectTransform;
class UISafeAreaIgnoreRoot;

// Sits on the direct child of a UI canvas and holds the whole UI. It covers the canvas exactly,
// except on a very wide phone aspect (EquivalentDevice), where it shrinks and moves into the
// platform's safe area, so no notch or rounded corner covers a control. Ignore roots below it
// (full-screen backgrounds) are refreshed with it and cover the canvas again.
//
// It lays itself out on its first frame and again whenever the screen size changes (a window
// resized on a desktop), or on an explicit Refresh. Structural errors are logged once with the
// texts below and it carries on with what it found.
class UISafeAreaRoot : public Component
{
public:
    static constexpr float WIDE_ASPECT = 1.7777778f; // 16:9

    void Refresh();
    void Update() override;

    // The safe area in screen pixels on a very wide phone aspect, else the whole screen.
    static Rect CalculateSafeAreaRect();

    static void Describe(TypeDescriptor<UISafeAreaRoot>&) {}

private:
    void Initialise();
    void ResetTransform();
    void FitToSafeArea(const Rect& safeArea);

    Ref<RectTransform> m_rectTransform;
    Ref<RectTransform> m_canvasTransform;
    Ref<CanvasScaler> m_canvasScaler;
    std::vector<Ref<UISafeAreaIgnoreRoot>> m_ignoreSafeAreaIgnoreRoots;
    bool m_initialised = false;
    int m_screenWidth = 0; // the screen size of the last refresh
    int m_screenHeight = 0;
};

} // namespace tw
