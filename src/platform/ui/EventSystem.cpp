/*
 * Turns mouse, touch, keyboard and gamepad input into calls on UI components. Process handles the
 * mouse, then each touch, then navigation, so a selection changed by a press is in place before
 * arrow keys or submit act on it. For a pointer, Raycast finds the topmost graphic and FindHandler
 * climbs from it to a component that accepts the event. Each pointer keeps its own PointerState
 * from press to release, while the selected object and the focus flag are shared by pointers and
 * navigation.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace tw
{
namespace
{

// Not owned: Install sets it and the destructor clears it.
EventSystem* s_current = nullptr;

IPointerHandler* AsHandler(Component* c)
{
    return c ? dynamic_cast<IPointerHandler*>(c) : nullptr;
}

// The first component from `object` up to its canvas's root for which `accept` holds.
template <typename Accept> Component* FindHandler(GameObject* object, Accept&& accept)
{
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
    {
        GameObject& go = t->GetGameObject();
        for (const auto& c : go.Components())
        {
            if (IPointerHandler* h = AsHandler(c.get());
                h && !c->IsDestroying() && c->IsActiveAndEnabled() && accept(*h))
            {
                return c.get();
            }
        }
        // Tested after the object's own components, so a handler on the root canvas can still be
        // found; a nested canvas does not end the climb.
        if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        {
            break;
        }
    }
    return nullptr;
}

// Whether navigation may land here. Pointer presses and submit do not ask for a navigation mode,
// so a selectable with None can still be selected by a press.
bool Usable(const Selectable* s)
{
    return s && s->IsActiveAndEnabled() && s->IsInteractable() &&
           s->GetNavigation() != Selectable::Navigation::None;
}

Vector2 CentreOf(const Selectable& s)
{
    const RectTransform* rect = s.GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->WorldRect().Center() : Vector2{};
}

// Judges a single point, edges included; callers pass centres, so an element whose centre is off
// screen is skipped even if part of it shows.
bool OnScreen(Vector2 p)
{
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(Screen::Width()) &&
           p.y <= static_cast<float>(Screen::Height());
}

} // namespace

EventSystem::EventSystem()
{
    m_targets.reserve(1024);
}

EventSystem::~EventSystem()
{
    // Another system may have been installed since, and that one must stay current.
    if (s_current == this)
    {
        s_current = nullptr;
    }
}

EventSystem* EventSystem::Current()
{
    return s_current;
}

void EventSystem::Install(EventSystem* system)
{
    s_current = system;
}

GameObject* EventSystem::CurrentSelected() const
{
    GameObject* go = m_selected.Get();
    // An inactive object is hidden from callers but stays in m_selected, so it counts as selected
    // again once reactivated.
    return go && go->ActiveInHierarchy() && !go->IsDestroying() ? go : nullptr;
}

void EventSystem::SetSelected(GameObject* object)
{
    GameObject* previous = m_selected.Get();
    if (previous == object)
    {
        return;
    }
    // Stored before the callbacks, so OnDeselect and OnSelect already see the new selection.
    m_selected = object;
    if (previous)
    {
        if (Selectable* s = previous->GetComponent<Selectable>())
        {
            s->OnDeselect();
        }
    }
    if (object)
    {
        if (Selectable* s = object->GetComponent<Selectable>())
        {
            s->OnSelect();
        }
    }
}

Graphic* EventSystem::Raycast(Vector2 p) const
{
    // Goes from last to first, because later targets cover earlier ones.
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it)
    {
        const HitTarget& t = *it;
        if (t.clipped &&
            !(p.x >= t.clip.XMin() && p.x <= t.clip.XMax() && p.y >= t.clip.YMin() && p.y <= t.clip.YMax()))
        {
            continue;
        }
        // Takes the screen point into the graphic's local frame. With a and d 0.5, b and c 0, tx
        // -100 and ty -50, the point (300, 200) becomes (50, 50).
        const Vector2 local{t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
        if (local.x < t.localRect.XMin() || local.x > t.localRect.XMax() || local.y < t.localRect.YMin() ||
            local.y > t.localRect.YMax())
        {
            continue;
        }
        Graphic* g = t.graphic.Get();
        // The graphic may have gone or been disabled since its target was recorded, or may refuse
        // the point in HitTest; the search then goes on to what lies beneath.
        if (g && g->IsActiveAndEnabled() && g->HitTest(local, t.localRect))
        {
            return g;
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vector2 screenPixels) const
{
    return Raycast(screenPixels) != nullptr;
}

// Answers from the state left by the last ProcessPointer, without a new raycast. Unknown pointers
// give false, and so does a finger once its touch has ended.
bool EventSystem::IsPointerOverUI(std::int64_t pointerId) const
{
    for (const PointerState& p : m_pointers)
    {
        if (p.used && p.id == pointerId)
        {
            return p.overUI;
        }
    }
    return false;
}

EventSystem::PointerState* EventSystem::Slot(std::int64_t id, bool create)
{
    for (PointerState& p : m_pointers)
    {
        if (p.used && p.id == id)
        {
            return &p;
        }
    }
    if (!create)
    {
        return nullptr;
    }
    for (PointerState& p : m_pointers)
    {
        if (!p.used)
        {
            // Resets the slot so nothing of its previous pointer carries over. When all slots are
            // taken the result is null and the caller ignores the pointer.
            p = {};
            p.used = true;
            p.id = id;
            return &p;
        }
    }
    return nullptr;
}

void EventSystem::Process(const InputSystem& input)
{
    if (input.HasMouse() && !input.MouseActsAsTouch())
    {
        if (PointerState* p = Slot(PointerEventData::MOUSE_ID, true))
        {
            const Vector2 position = input.MousePosition();
            ProcessPointer(*p, position, input.WasPressedThisFrame(MouseButton::Left),
                           input.WasReleasedThisFrame(MouseButton::Left), true);
            const Vector2 scroll = input.MouseScroll();
            if (scroll.x != 0.0f || scroll.y != 0.0f)
            {
                // Casts again, because the handlers just run may have disabled what was hit
                // before.
                Graphic* hit = Raycast(position);
                if (Component* c = FindHandler(hit ? &hit->GetGameObject() : nullptr,
                                               [](const IPointerHandler& h) { return h.WantsScroll(); }))
                {
                    PointerEventData e;
                    e.position = position;
                    AsHandler(c)->OnScroll(e, scroll);
                }
            }
        }
    }
    for (int i = 0; i < input.TouchCount(); ++i)
    {
        const Touch& touch = input.GetTouch(i);
        const bool began = touch.phase == TouchPhase::Began;
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
        // Slots are made only when a touch begins, so a touch that found none free then stays
        // ignored until it ends.
        PointerState* p = Slot(touch.fingerId, began);
        if (!p)
        {
            continue;
        }
        ProcessPointer(*p, touch.position, began, ended, false);
        if (ended)
        {
            // Freed after ProcessPointer, which still needs the state to deliver the release.
            p->used = false;
        }
    }
    ProcessNavigation(input);
}

// Sends hover changes first, then press, drag and release. Press and release may both be true in
// one call, so a quick tap still gets its down, up and click. `hovers` is true for the mouse,
// which keeps a hover target without being down.
void EventSystem::ProcessPointer(PointerState& p, Vector2 position, bool pressed, bool released, bool hovers)
{
    PointerEventData e;
    e.pointerId = p.id;
    e.delta = position - p.position;
    e.position = position;
    p.position = position;
    Graphic* hit = Raycast(position);
    GameObject* hitObject = hit ? &hit->GetGameObject() : nullptr;
    // A held press keeps the pointer over the UI even after it slides off the pressed element; on
    // release, only what lies beneath counts.
    p.overUI = hit != nullptr || (p.down && !released && p.press.Get() != nullptr);

    auto send = [&](Ref<Component>& target, auto member)
    {
        // The target is looked up for each send, so one destroyed by an earlier callback is
        // skipped. The event fields are refreshed too, since the state changes between sends.
        if (IPointerHandler* h = AsHandler(target.Get()))
        {
            e.pressPosition = p.pressPosition;
            e.dragging = p.dragging;
            e.eligibleForClick = p.eligibleForClick;
            Component* press = p.press.Get();
            e.pressTarget = press ? &press->GetGameObject() : nullptr;
            (h->*member)(e);
        }
    };

    // Hover follows the pointer: always for the mouse, while down for a finger.
    const bool tracking = hovers || p.down || pressed;
    // A lifting finger gets no hover target, so its OnPointerExit goes out below, ahead of
    // OnPointerUp.
    Component* hover = tracking && !(released && !hovers)
                           ? FindHandler(hitObject, [](const IPointerHandler&) { return true; })
                           : nullptr;
    if (hover != p.hover.Get())
    {
        send(p.hover, &IPointerHandler::OnPointerExit);
        p.hover = hover;
        send(p.hover, &IPointerHandler::OnPointerEnter);
    }

    if (pressed)
    {
        p.down = true;
        p.dragging = false;
        p.pressPosition = position;
        // Press and drag targets are sought separately: for a button inside a scroll view they can
        // be the button and the view.
        p.press = FindHandler(hitObject, [](const IPointerHandler& h) { return h.WantsPress(); });
        p.drag = FindHandler(hitObject, [](const IPointerHandler& h) { return h.WantsDrag(); });
        p.eligibleForClick = p.press.Get() != nullptr;
        m_focusVisible = false;
        Component* press = p.press.Get();
        Selectable* selectable = press ? dynamic_cast<Selectable*>(press) : nullptr;
        // Pressing anything that is not a selectable, empty space included, clears the selection.
        SetSelected(selectable ? &selectable->GetGameObject() : nullptr);
        send(p.press, &IPointerHandler::OnPointerDown);
        // A new press is judged by its own hit, not by an older press still held.
        p.overUI = hit != nullptr;
    }
    if (!p.down)
    {
        return;
    }
    // Measured from the press position, not per frame. With a threshold of 10, a press at (100,
    // 100) starts dragging at (106, 108), exactly 10 pixels away.
    if (!p.dragging && p.drag.Get() && (position - p.pressPosition).Magnitude() >= m_pixelDragThreshold)
    {
        p.dragging = true;
        // A handler that takes both press and drag keeps its press, so it can still be clicked at
        // the end of a drag.
        if (p.drag.Get() != p.press.Get())
        {
            // Whatever was pressed lets go: the drag belongs to the scroll view (or slider) above it.
            send(p.press, &IPointerHandler::OnPointerUp);
            p.press = nullptr;
            p.eligibleForClick = false;
        }
        send(p.drag, &IPointerHandler::OnBeginDrag);
    }
    // A release sends OnDrag even without movement, so the handler gets the final position before
    // OnEndDrag.
    if (p.dragging && (e.delta.x != 0.0f || e.delta.y != 0.0f || released))
    {
        send(p.drag, &IPointerHandler::OnDrag);
    }
    if (released)
    {
        // Read before OnPointerUp, which may destroy the component; afterwards the pointer is only
        // compared.
        Component* pressHandler = p.press.Get();
        send(p.press, &IPointerHandler::OnPointerUp);
        const Component* releasedOn =
            FindHandler(hitObject, [](const IPointerHandler& h) { return h.WantsPress(); });
        // A click needs the release to climb to the same handler as the press, so letting go over
        // a child of the button, such as its label, still counts.
        if (p.eligibleForClick && pressHandler && releasedOn == pressHandler)
        {
            send(p.press, &IPointerHandler::OnPointerClick);
        }
        if (p.dragging)
        {
            send(p.drag, &IPointerHandler::OnEndDrag);
        }
        if (!hovers)
        {
            send(p.hover, &IPointerHandler::OnPointerExit);
            p.hover = nullptr;
        }
        // Cleared after the last send, so OnPointerUp, OnPointerClick and OnEndDrag still see the
        // drag flag as it was.
        p.down = false;
        p.dragging = false;
        p.press = nullptr;
        p.drag = nullptr;
        p.eligibleForClick = false;
    }
}

void EventSystem::ProcessNavigation(const InputSystem& input)
{
    if (!m_sendNavigationEvents)
    {
        return;
    }
    const Gamepad* pad = input.CurrentGamepad();
    auto padPressed = [pad](GamepadButton b)
    {
        return pad && pad->WasPressedThisFrame(b);
    };
    // One move per frame at most; when several directions are pressed together, the first in this
    // chain wins.
    if (input.WasPressedThisFrame(Key::LeftArrow) || padPressed(GamepadButton::DpadLeft))
    {
        Move(MoveDirection::Left);
    }
    else if (input.WasPressedThisFrame(Key::RightArrow) || padPressed(GamepadButton::DpadRight))
    {
        Move(MoveDirection::Right);
    }
    else if (input.WasPressedThisFrame(Key::UpArrow) || padPressed(GamepadButton::DpadUp))
    {
        Move(MoveDirection::Up);
    }
    else if (input.WasPressedThisFrame(Key::DownArrow) || padPressed(GamepadButton::DpadDown))
    {
        Move(MoveDirection::Down);
    }
    // Comes after the move, so an arrow and Enter in the same frame submit the newly selected
    // object.
    if (input.WasPressedThisFrame(Key::Enter) || input.WasPressedThisFrame(Key::NumpadEnter) ||
        padPressed(GamepadButton::South))
    {
        GameObject* selected = CurrentSelected();
        Selectable* s = selected ? selected->GetComponent<Selectable>() : nullptr;
        if (s && s->IsActiveAndEnabled() && s->IsInteractable())
        {
            m_focusVisible = true;
            s->OnSubmit();
        }
    }
}

void EventSystem::Move(MoveDirection direction)
{
    GameObject* selected = CurrentSelected();
    Selectable* current = selected ? selected->GetComponent<Selectable>() : nullptr;
    if (!Usable(current) || !OnScreen(CentreOf(*current)))
    {
        // The first move only shows where focus is: the top-left-most selectable on screen.
        Selectable* best = nullptr;
        float bestScore = 0.0f;
        for (Selectable* s : Selectable::All())
        {
            if (!Usable(s))
            {
                continue;
            }
            const Vector2 c = CentreOf(*s);
            if (!OnScreen(c))
            {
                continue;
            }
            const float score = c.y * 4.0f - c.x; // rows first, then left to right
            // One pixel up weighs as much as four to the left: (100, 800) scores 3100 and beats
            // (500, 850) with 2900. Scores can be negative, hence the separate test for the first
            // candidate.
            if (!best || score > bestScore)
            {
                best = s;
                bestScore = score;
            }
        }
        SetSelected(best ? &best->GetGameObject() : nullptr);
        m_focusVisible = best != nullptr;
        return;
    }
    m_focusVisible = true;
    // A true result means the selectable used the move itself, so the selection stays.
    if (current->OnMove(direction))
    {
        return;
    }
    if (Selectable* next = FindSelectable(current, direction))
    {
        SetSelected(&next->GetGameObject());
    }
}

Selectable* EventSystem::FindSelectable(const Selectable* from, MoveDirection direction) const
{
    // Indexed by MoveDirection's numeric value, in the order left, up, right, down; the enum and
    // this table must change together.
    static constexpr Vector2 DIRECTIONS[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    const Vector2 axis = DIRECTIONS[static_cast<int>(direction)];
    const Vector2 origin = CentreOf(*from);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : Selectable::All())
    {
        if (s == from || !Usable(s))
        {
            continue;
        }
        const Vector2 c = CentreOf(*s);
        if (!OnScreen(c))
        {
            continue;
        }
        const Vector2 v = c - origin;
        const float along = Vector2::Dot(v, axis);
        // Drops whatever lies behind or exactly beside, and equal centres, which would otherwise
        // divide by zero below.
        if (along <= 0.0f)
        {
            continue;
        }
        // Near and in line wins: the projection over the squared distance.
        const float score = along / v.SqrMagnitude();
        // Moving right, an offset of (100, 0) scores 0.01, (60, 80) scores 0.006 and the nearer
        // (40, 40) scores 0.0125 and wins. Scores are positive here, so starting from 0 lets the
        // first candidate in; on a tie the earlier one stays.
        if (score > bestScore)
        {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

} // namespace tw
