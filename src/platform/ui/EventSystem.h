#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tw
{

class Component;
class GameObject;
class Graphic;
class InputSystem;

// Routes the mouse, every touch, the keyboard and game controllers to the UI, once per frame at
// its start (before components' Update), against the UI as it was last drawn.
//
// Pointers: the graphic under a pointer is the last drawn raycast target whose rectangle holds
// the point, inside every clip above it, in no canvas group that lets the pointer through;
// handlers are found from it as IPointerHandler says. The mouse is one pointer (hovering without
// a button too); each finger is another. A press that lands on UI is the UI's: the level asks
// IsPointerOverUI before taking a press for its own elements.
//
// Navigation (m_sendNavigationEvents): the arrows and the d-pad move focus to the nearest
// selectable in that direction (the first press only focuses, when nothing is), Enter (either) and
// the controller's south button submit the focused one. Focus shows as a ring around it from the
// first navigation input until the next pointer press.
//
// Owned by the UI system; one is current at a time. Nothing here allocates per frame.
class EventSystem
{
public:
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f; // pixels
    static constexpr int MAX_POINTERS = 11;                // the mouse and ten fingers

    // A drawn raycast target, as the UI system records it while it builds the frame.
    struct HitTarget
    {
        Ref<Graphic> graphic;
        float a, b, c, d, tx, ty; // world (target pixels) to the rectangle's local space
        Rect localRect;
        Rect clip; // in screen pixels
        bool clipped = false;
    };

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running UI system, or null.
    static EventSystem* Current();
    static void Install(EventSystem* system);

    float PixelDragThreshold() const { return m_pixelDragThreshold; }
    void SetPixelDragThreshold(float pixels) { m_pixelDragThreshold = pixels; }
    bool SendNavigationEvents() const { return m_sendNavigationEvents; }
    void SetSendNavigationEvents(bool on) { m_sendNavigationEvents = on; }

    GameObject* CurrentSelected() const;
    // Focuses an object (null clears); a selectable on it is told OnSelect, the previous OnDeselect.
    void SetSelected(GameObject* object);
    // Whether the focus ring shows (navigation was used since the last pointer press).
    bool FocusVisible() const { return m_focusVisible && CurrentSelected() != nullptr; }
    void SetFocusVisible(bool on) { m_focusVisible = on; }

    // Whether a screen point (pixels from the bottom-left) lies on a UI raycast target.
    bool IsPointerOverUI(Vector2 screenPixels) const;
    // Whether a pointer (finger id, or PointerEventData::MOUSE_ID) is over UI now or pressed on it.
    bool IsPointerOverUI(std::int64_t pointerId) const;
    // The raycast target under a screen point, or null.
    Graphic* Raycast(Vector2 screenPixels) const;

    // One frame of input.
    void Process(const InputSystem& input);

    // The UI system's record of what it drew, in draw order.
    void ClearTargets() { m_targets.clear(); }
    void AddTarget(const HitTarget& target) { m_targets.push_back(target); }
    std::size_t TargetCount() const { return m_targets.size(); }

private:
    struct PointerState
    {
        bool used = false;
        std::int64_t id = 0;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool overUI = false;
        Vector2 position, pressPosition;
        Ref<Component> hover, press, drag;
    };

    PointerState* Slot(std::int64_t id, bool create);
    void ProcessPointer(PointerState& p, Vector2 position, bool pressed, bool released, bool hovers);
    void ProcessNavigation(const InputSystem& input);
    void Move(MoveDirection direction);
    Selectable* FindSelectable(const Selectable* from, MoveDirection direction) const;

    std::vector<HitTarget> m_targets;
    std::array<PointerState, MAX_POINTERS> m_pointers{};
    Ref<GameObject> m_selected;
    float m_pixelDragThreshold = DEFAULT_DRAG_THRESHOLD;
    bool m_sendNavigationEvents = true;
    bool m_focusVisible = false;
};

} // namespace tw
