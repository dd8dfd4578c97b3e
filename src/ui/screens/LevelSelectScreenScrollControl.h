#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/screens/LevelSelectScreenScrollController.h"

#include <memory>

namespace tw
{

class RectTransform;
class TouchTrackControl;

// The level select's scroll input. A touch-track control turns a finger dragged over the screen
// into the left stick's vertical axis, scaled so the pages follow the finger; the mouse dragged
// with its left button does the same here. Drags that start in the strip of
// m_rightControlsAllowance units (at the 1080-unit reference height) along the right edge, where
// the menu column sits, do not scroll. The wheel, the up and down arrows, page up and down and
// the d-pad's up and down give one-page steps (up: to the page above).
class LevelSelectScreenScrollControl : public Component
{
public:
    static constexpr float REFERENCE_HEIGHT = 1080.0f;

    LevelSelectScreenScrollControl();
    ~LevelSelectScreenScrollControl() override;

    static void Describe(TypeDescriptor<LevelSelectScreenScrollControl>& d);

    void Awake() override;
    void OnDisable() override;

    // The rectangle the pages move in: the drag is scaled to its units.
    void SetScrollRoot(RectTransform* scrollRoot) { m_scrollRoot = scrollRoot; }
    // This frame's input (call once per frame).
    LevelSelectScreenScrollController::Input ReadInput();

    float RightControlsAllowance() const { return m_rightControlsAllowance; }

private:
    void RefreshArea();
    float UnitsPerPixel() const;

    std::unique_ptr<TouchTrackControl> m_trackControl;
    float m_rightControlsAllowance = 200.0f; // authored
    Ref<RectTransform> m_scrollRoot;
    int m_areaWidth = -1;
    int m_areaHeight = -1;
    bool m_mouseDragging = false;
    float m_mouseY = 0.0f;
};

} // namespace tw
