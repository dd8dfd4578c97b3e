#pragma once

#include "elements/InteractiveElement.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/SpriteRef.h"

namespace tw
{

class GameObject;
class Image;
class InputSystem;

// One of the HUD's two control buttons, RED or BLUE: a press passes Pressed(m_elementType) to the
// game controller's InteractiveElementController, a release passes Released.
//
// Sources, any number at once: pointers on the button (the mouse, or fingers: each button keeps
// its own count, so one thumb can hold RED while the other works BLUE), the keyboard's arrow key
// (left RED, right BLUE) and a game controller's shoulder button (left RED, right BLUE). The
// first source to go down calls OnDown, the last to come up OnUp; disabling the button forgets
// them all (a press that was cut off is released by the controller's own lock rules).
//
// The face shows the control's held state as the element controller has it, so a hold from any
// path (replays too) looks pressed. m_binding, when set, shows the key binding and is active only
// while a keyboard is present.
class InteractiveElementButton : public Component, public IPointerHandler
{
public:
    using InteractiveElementType = InteractiveElement::InteractiveElementType;

    // Raised after a press has been passed on (the button tutorial listens).
    Event<void()> OnDownNotify;

    // Pointer-down action: when the component is active and enabled, Pressed(m_elementType) on
    // the element controller, then OnDownNotify.
    void OnDown();
    // Pointer-up action: when active and enabled, Released(m_elementType).
    void OnUp();

    InteractiveElementType ElementType() const { return m_elementType; }
    // Sources holding the button down now.
    int HeldSources() const { return m_pointersDown + (m_keyDown ? 1 : 0) + (m_padDown ? 1 : 0); }

    // The active and enabled button of that colour in the current world; null when none is.
    static InteractiveElementButton* FindActive(InteractiveElementType type);

    bool WantsPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeDescriptor<InteractiveElementButton>& d);

private:
    bool Usable() const;
    void SourceDown();
    void SourceUp();
    void MirrorKeyboardAndPad(const InputSystem& input);
    void RefreshFace();

    InteractiveElementType m_elementType = InteractiveElementType::Red;
    Ref<Image> m_face;         // its own sprite is the normal look
    SpriteRef m_pressedSprite; // shown over the face's sprite while the control is held
    Ref<GameObject> m_binding; // the key cap shown on the button while a keyboard is present
    int m_pointersDown = 0;
    bool m_keyDown = false;
    bool m_padDown = false;
    int m_shownPressed = -1; // the face last set: 0 normal, 1 pressed, -1 not yet
};

} // namespace tw
