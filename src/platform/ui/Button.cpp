/*
 * Funnels pointer clicks and submits through Press, which raises the click event only while the
 * button is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace tw
{

void Button::Describe(TypeDescriptor<Button>& d)
{
    d.Base<Selectable>();
}

void Button::Press()
{
    if (IsActiveAndEnabled() && IsInteractable())
    {
        m_onClick.Raise();
    }
}

void Button::OnPointerClick(const PointerEventData&)
{
    Press();
}

void Button::OnSubmit()
{
    Press();
}

} // namespace tw
