#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tw
{

class InteractiveElement;

// Sits on an element's clickable child (the trigger box a touch ray hits) and names the element
// the child belongs to. Only clickable children carry one, and only they are on the Clickable
// layer. Built in code by InteractiveElement::CreateClickable; never authored.
class ClickableElement : public Component
{
public:
    InteractiveElement* Element() const { return m_interactiveElement.Get(); }
    void SetElement(InteractiveElement* element) { m_interactiveElement = element; }

private:
    Ref<InteractiveElement> m_interactiveElement;
};

} // namespace tw
