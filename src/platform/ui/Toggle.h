#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace tw
{

// An on/off switch: a click or a submit flips m_isOn and raises OnValueChanged(isOn); m_graphic
// (a check mark, a knob) is shown only while on. SetIsOnWithoutNotify changes it silently.
class Toggle : public Selectable
{
public:
    static void Describe(TypeDescriptor<Toggle>& d);

    void Start() override;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return m_graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);
    EventSink<void(bool)> OnValueChanged() { return m_onValueChanged; }

    void OnPointerClick(const PointerEventData&) override;
    void OnSubmit() override;

private:
    void ShowState();

    bool m_isOn = false;
    Ref<Graphic> m_graphic;
    Event<void(bool)> m_onValueChanged;
};

} // namespace tw
