#pragma once

#include "platform/core/Component.h"

namespace tw
{

template <typename T> class TypeDescriptor;

// Base of every popup: a direct child of the popup layer (Popups), named after its Popups::Type.
// The layer calls Initialise once on its first frame, then Show and Hide as the popup comes and
// goes. Subclasses extend the operations and call the base.
class Popup : public Component
{
public:
    // True: the popup's slide runs on unscaled time, so it moves while the game is paused. A popup
    // that answers false slides on game time.
    virtual bool UpdateWhenPaused() const { return true; }
    virtual void Initialise() {}
    // Activates the popup's object.
    virtual void Show();
    // Deactivates the popup's object.
    virtual void Hide();
    bool IsShowing() const { return m_showing; }

    static void Describe(TypeDescriptor<Popup>&) {}

private:
    bool m_showing = false;
};

} // namespace tw
