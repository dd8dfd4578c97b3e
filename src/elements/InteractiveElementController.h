#pragma once

#include "elements/InteractiveElement.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeRegistry.h"

#include <array>
#include <vector>

namespace tw
{

class InputSystem;
class Level;
struct Ray;

// Turns the player's RED and BLUE input into press and release calls on the level's elements.
// One per game, on the game controller's object; elements find it through Instance() on their
// first frame and register themselves.
//
// Input lock: locked from creation until a level's countdown (or continue countdown) starts;
// locked again, with every activated element released, when the level ends, fails or resets.
// While paused input is locked and nothing is released; resuming unlocks and releases
// everything. While locked, Pressed, Released and touch toggling do nothing at all.
//
// Who calls what:
// - Pressed/Released (or SetButtonState): the HUD's two buttons (pointer, arrow keys, shoulder
//   buttons) and replays through them.
// - OnPauseToggled: the pause screen's toggle event, subscribed at Awake.
// - The level's static events are subscribed at Awake and stay connected for the controller's
//   life. Every frame (Update) touches that began are cast into the level (touch toggling).
class InteractiveElementController : public Component
{
public:
    static constexpr float TOUCH_RAY_LENGTH = 1000.0f;

    // The controller of the game: the last one awoken that still exists, else the first in the
    // current world; null when there is none.
    static InteractiveElementController* Instance();

    bool InputLocked() const { return m_inputLocked; }
    // The end-of-level sequence locks input when the slow-motion finish begins.
    void SetInputLocked(bool locked) { m_inputLocked = locked; }
    bool IsPressed(InteractiveElementType type) const;

    // Registration order is call order; registering twice lists an element twice. UnRegister
    // removes the first entry.
    void Register(InteractiveElement& element);
    void UnRegister(InteractiveElement& element);
    int ElementCount() const { return static_cast<int>(m_elements.size()); }
    // The registered elements, in registration order (entries may read as none once destroyed).
    const std::vector<Ref<InteractiveElement>>& Elements() const { return m_elements; }

    // Ignored while input is locked (the held state does not change either). Otherwise records
    // the control as held (or not) and calls OnControllingButtonPressed (Released) on every
    // registered element of that colour, in registration order. Repeats are not filtered.
    void Pressed(InteractiveElementType type);
    void Released(InteractiveElementType type);
    void SetButtonState(InteractiveElementType type, bool pressed)
    {
        pressed ? Pressed(type) : Released(type);
    }
    void OnPauseToggled(bool paused);

    // Touch toggling: the ray from the main camera through a screen pixel (bottom-left origin),
    // cast TOUCH_RAY_LENGTH units against the Clickable layer with triggers counted. The element
    // whose clickable child it hits switches colour and is pressed or released to match its new
    // colour's control. Returns whether an element was hit. Nothing happens without a main
    // camera or a physics world.
    bool ToggleElementTypeOfElementAtPosition(Vector2 pixelPosition);
    bool ToggleElementTypeOfElementAlongRay(const Ray& ray);
    void ToggleTypeOfElement(InteractiveElement& element);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<InteractiveElementController>&) {}

private:
    void HandleOnCountdownStart(Level& level);
    void ReleaseButtonsAndLockInput(Level& level);
    void HandleLevelReset(Level& level);
    void ReleaseAllButtons();
    void ResetElementColours();
    void UpdateElementToggling();

    static Ref<InteractiveElementController> s_instance;

    std::array<bool, static_cast<size_t>(InteractiveElementType::NumTypes)> m_pressed{};
    std::vector<Ref<InteractiveElement>> m_elements;
    bool m_inputLocked = true;
    std::array<ScopedConnection, 5> m_levelConnections;
    ScopedConnection m_pauseConnection;
};

} // namespace tw
