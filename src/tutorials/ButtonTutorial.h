#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "tutorials/Tutorial.h"

namespace tw
{

class InteractiveElementButton;
class GameObject;

// Asks for one press of one of the HUD's control buttons. While it shows, the button itself
// (m_button, which carries the InteractiveElementButton) is lifted out of the HUD under
// m_buttonRoot, keeping its place on screen, so it is drawn above the tutorial's dimming and
// still takes presses; the panel sits over the button. A press of the button, by pointer or by
// its arrow key, completes the tutorial, and reaches the element controller as in play. Hide puts
// the button back exactly where it was.
class ButtonTutorial : public Tutorial
{
public:
    static void Describe(TypeDescriptor<ButtonTutorial>& d);

    // Records the button's own parent.
    void Initialise() override;
    void Show(LevelCameras* cameras) override;
    void Hide() override;
    bool IsComplete() const override { return m_buttonPressed; }

    RectTransform* Button() const { return m_button.Get(); }
    bool Lifted() const { return m_lifted; }

private:
    struct Placement
    {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        int siblingIndex = 0;
    };

    void LiftButton();
    void PutButtonBack();
    void MoveOverButton();

    Ref<RectTransform> m_button;
    Ref<RectTransform> m_buttonRoot;
    Ref<GameObject> m_originalButtonParent; // the object whose transform was the button's parent
    bool m_buttonPressed = false;
    bool m_lifted = false;
    Placement m_placement;
    ScopedConnection m_pressConnection;
};

} // namespace tw
