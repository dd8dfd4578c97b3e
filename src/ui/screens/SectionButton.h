#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tw
{

class Button;
class GameObject;

// A button that enters one section's level select (m_section: ORIGINAL 0, BLACK 1, REALITY 2).
// Of m_sectionImages, indexed by section, only the image of its own section is shown. While
// REALITY is locked its press asks the screen it sits in for the RealityLocked popup (when that
// screen can spawn popups) and goes nowhere.
class SectionButton : public Component
{
public:
    static constexpr float FADE_DURATION = 1.0f;

    static void Describe(TypeDescriptor<SectionButton>& d);

    void Awake() override;

    void OnPressed();
    // Hands the level select this section and fades down to it.
    void GotoSection();
    // Active exactly when the level select shows another section (the level select's menu column).
    void ShowIfNotForCurrentSection();
    void Show();
    void Hide();
    int Section() const { return m_section; }

    // Raised after a press that switched to the section.
    EventSink<void()> OnSwitchSection() { return m_onSwitchSection; }

private:
    Ref<Button> m_button;
    int m_section = 0;
    std::vector<Ref<GameObject>> m_sectionImages;
    Event<void()> m_onSwitchSection;
    ScopedConnection m_clickConnection;
};

} // namespace tw
