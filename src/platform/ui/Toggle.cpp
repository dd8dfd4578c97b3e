/*
 * Holds an on/off state and keeps the check graphic's enabled flag equal to it. Clicks and submits
 * go through SetIsOn, which raises the event only on a real change.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"

namespace tw
{

void Toggle::Describe(TypeDescriptor<Toggle>& d)
{
    d.Base<Selectable>();
    d.Field("m_isOn", &Toggle::m_isOn);
    d.Field("m_graphic", &Toggle::m_graphic);
}

void Toggle::Start()
{
    // Applies the current state to the graphic, since no setter need have run before.
    ShowState();
}

void Toggle::ShowState()
{
    if (Graphic* g = m_graphic.Get())
    {
        g->SetEnabled(m_isOn);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic)
{
    m_graphic = graphic;
    ShowState();
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_isOn = on;
    ShowState();
}

void Toggle::SetIsOn(bool on)
{
    if (on == m_isOn)
    {
        return;
    }
    // The graphic is updated first, so listeners see the toggle in its new state.
    SetIsOnWithoutNotify(on);
    m_onValueChanged.Raise(m_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    if (IsActiveAndEnabled() && IsInteractable())
    {
        SetIsOn(!m_isOn);
    }
}

void Toggle::OnSubmit()
{
    if (IsActiveAndEnabled() && IsInteractable())
    {
        SetIsOn(!m_isOn);
    }
}

} // namespace tw
