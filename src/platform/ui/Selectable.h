#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/SpriteRef.h"

#include <vector>

namespace tw
{

class Graphic;

// Tints of a selectable's target graphic per state (multiplied with the graphic's own colour).
struct ColorBlock
{
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    static void Describe(TypeDescriptor<ColorBlock>& d);
};

enum class MoveDirection
{
    Left,
    Up,
    Right,
    Down,
    NumDirections
};

// Base of the widgets a player operates: buttons, toggles, sliders. It shows its state on its
// target graphic (m_targetGraphic, by default the first graphic on its own object): by colour
// tint from m_colors, or by swapping the target image's sprite. States: Disabled (not
// interactable, or inside a non-interactable canvas group) over Pressed (a pointer is down on
// it) over Selected (keyboard or controller focus) over Highlighted (the mouse is over it) over
// Normal. The event system moves focus between selectables with the arrows or the d-pad
// (m_navigation Automatic: the nearest one in that direction on screen) and presses the focused
// one with Enter or the controller's south button (OnSubmit).
class Selectable : public Component, public IPointerHandler
{
public:
    enum class Transition
    {
        None,
        ColorTint,
        SpriteSwap,
        NumTransitions
    };
    enum class Navigation
    {
        None,
        Automatic,
        NumModes
    };
    enum class SelectionState
    {
        Normal,
        Highlighted,
        Pressed,
        Selected,
        Disabled,
        NumStates
    };

    static void Describe(TypeDescriptor<Selectable>& d);

    ~Selectable() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    // Interactable here and in every enclosing canvas group, and active.
    bool IsInteractable() const;
    Transition GetTransition() const { return m_transition; }
    void SetTransition(Transition t) { m_transition = t; }
    Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors) { m_colors = colors; }
    Navigation GetNavigation() const { return m_navigation; }
    void SetNavigation(Navigation n) { m_navigation = n; }
    SelectionState CurrentState() const { return m_state; }
    bool IsPressed() const { return m_pointerDown && m_pointerInside; }

    // Applies the current state to the target graphic (the UI system calls it every frame).
    void RefreshState();

    // Focus actions from the event system. OnMove returns true when the widget used the move itself
    // (a slider stepping its value), so focus stays.
    virtual void OnSubmit() {}
    virtual bool OnMove(MoveDirection) { return false; }
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    bool WantsPress() const override { return true; }
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    // Enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& All();

protected:
    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    Ref<Graphic> m_targetGraphic;
    ColorBlock m_colors;
    SpriteRef m_highlightedSprite;
    SpriteRef m_pressedSprite;
    SpriteRef m_selectedSprite;
    SpriteRef m_disabledSprite;
    Navigation m_navigation = Navigation::Automatic;

    bool m_pointerInside = false;
    bool m_pointerDown = false;
    SelectionState m_state = SelectionState::Normal;
};

} // namespace tw
