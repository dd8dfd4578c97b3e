#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace tw
{

// A selectable that raises OnClick when a pointer presses and releases over it (and no drag took
// the press away), or when it is submitted with focus. Nothing is raised while it is not
// interactable. States show as Selectable says (normal, highlighted, pressed, selected, disabled).
class Button : public Selectable
{
public:
    static void Describe(TypeDescriptor<Button>& d);

    EventSink<void()> OnClick() { return m_onClick; }
    // Clicks as a player would (raises OnClick when interactable).
    void Press();

    void OnPointerClick(const PointerEventData&) override;
    void OnSubmit() override;

private:
    Event<void()> m_onClick;
};

} // namespace tw
