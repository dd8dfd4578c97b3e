/*
 * Keeps the held state of the two controls and passes accepted changes on to the registered
 * elements, while level and pause events decide when input counts. Button input arrives through
 * Pressed and Released. A touch goes from screen pixel to ray to clickable collider to element,
 * and the element is then pressed or released to suit its new colour. Both paths depend on
 * m_pressed and m_inputLocked. Elements are held by reference in registration order and may
 * vanish, so the loops that call them check for null first.
 */
#include "elements/InteractiveElementController.h"

#include "elements/ClickableElement.h"
#include "game/SRLayerMask.h"
#include "input/InputUtility.h"
#include "level/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Ray.h"
#include "platform/ui/EventSystem.h"
#include "ui/screens/PauseScreen.h"

#include <algorithm>

namespace tw
{

namespace
{
// The enum values double as array positions: Blue is 0, Red is 1, and NumTypes, 2, is the length
// of m_pressed.
constexpr size_t Index(InteractiveElementType type)
{
    return static_cast<size_t>(type);
}
constexpr size_t INITIAL_ELEMENT_CAPACITY = 64;
} // namespace

Ref<InteractiveElementController> InteractiveElementController::s_instance;

InteractiveElementController* InteractiveElementController::Instance()
{
    if (InteractiveElementController* controller = s_instance.Get())
    {
        return controller;
    }
    // World::Current is asked only once a world is known to exist; otherwise the caller gets null
    // and has to cope with it.
    if (!World::HasCurrent())
    {
        return nullptr;
    }
    // A search that finds nothing leaves s_instance empty, so the next call searches again and can
    // find a controller created later.
    s_instance = World::Current().FindFirstObjectOfType<InteractiveElementController>();
    return s_instance.Get();
}

bool InteractiveElementController::IsPressed(InteractiveElementType type) const
{
    // The range test comes first, so NumTypes reads as not held instead of indexing past the end.
    return Index(type) < m_pressed.size() && m_pressed[Index(type)];
}

void InteractiveElementController::Register(InteractiveElement& element)
{
    m_elements.emplace_back(&element);
}

void InteractiveElementController::UnRegister(InteractiveElement& element)
{
    // Compares ids, so no entry has to be resolved to a live object. An element that is not listed
    // changes nothing, and erasing keeps the others in their call order.
    const auto it =
        std::find_if(m_elements.begin(), m_elements.end(),
                     [&element](const Ref<InteractiveElement>& e) { return e.Id() == element.Id(); });
    if (it != m_elements.end())
    {
        m_elements.erase(it);
    }
}

void InteractiveElementController::Pressed(InteractiveElementType type)
{
    if (m_inputLocked || Index(type) >= m_pressed.size())
    {
        return;
    }
    // Recorded before the handlers run, so one that asks IsPressed already sees the new state.
    m_pressed[Index(type)] = true;
    // By index: a handler may register or unregister elements.
    for (size_t i = 0; i < m_elements.size(); ++i)
    {
        InteractiveElement* element = m_elements[i].Get();
        // The colour is read when its turn comes, so an element recoloured by an earlier handler
        // counts under its new colour.
        if (element != nullptr && element->ElementType() == type)
        {
            element->OnControllingButtonPressed();
        }
    }
}

void InteractiveElementController::Released(InteractiveElementType type)
{
    if (m_inputLocked || Index(type) >= m_pressed.size())
    {
        return;
    }
    m_pressed[Index(type)] = false;
    for (size_t i = 0; i < m_elements.size(); ++i)
    {
        InteractiveElement* element = m_elements[i].Get();
        // Goes by colour and not by Activated, so a kind whose press leaves that flag alone still
        // hears of the release.
        if (element != nullptr && element->ElementType() == type)
        {
            element->OnControllingButtonReleased();
        }
    }
}

void InteractiveElementController::OnPauseToggled(bool paused)
{
    if (paused)
    {
        m_inputLocked = true;
        return;
    }
    // A release that arrived during the pause was ignored by the lock, so m_pressed may still show
    // a control as held. Releasing everything clears that state.
    m_inputLocked = false;
    ReleaseAllButtons();
}

bool InteractiveElementController::ToggleElementTypeOfElementAtPosition(Vector2 pixelPosition)
{
    const Camera* camera = Camera::Main();
    if (camera == nullptr)
    {
        return false;
    }
    return ToggleElementTypeOfElementAlongRay(camera->ScreenPointToRay(Vector3(pixelPosition, 0.0f)));
}

bool InteractiveElementController::ToggleElementTypeOfElementAlongRay(const Ray& ray)
{
    PhysicsSystem* system = PhysicsSystem::For(GetGameObject().GetWorld());
    if (system == nullptr)
    {
        return false;
    }
    PhysicsWorld& physics = system->Physics();
    RaycastHit hit;
    // The clickable boxes are triggers, so without Collide the ray would pass through them. The
    // layer mask keeps other geometry from blocking the touch.
    if (!physics.Raycast(ray.origin, ray.direction, TOUCH_RAY_LENGTH, hit, SRLayerMask::Clickable,
                         QueryTriggerInteraction::Collide))
    {
        return false;
    }
    const auto* collider = static_cast<const Collider*>(physics.UserData(hit.collider));
    const ClickableElement* clickable =
        collider != nullptr ? collider->GetGameObject().GetComponent<ClickableElement>() : nullptr;
    InteractiveElement* element = clickable != nullptr ? clickable->Element() : nullptr;
    if (element == nullptr)
    {
        return false;
    }
    ToggleTypeOfElement(*element);
    return true;
}

void InteractiveElementController::ToggleTypeOfElement(InteractiveElement& element)
{
    // Has to be read before the toggle overwrites it, since both colours are compared below.
    const InteractiveElementType old = element.ElementType();
    element.ToggleElementType();
    const bool oldHeld = IsPressed(old);
    const bool newHeld = IsPressed(element.ElementType());
    // With Blue held and Red not, an element going from Blue to Red is released, and one going
    // from Red to Blue is pressed. When both or neither are held, the switch changes nothing for
    // it and no handler is called.
    if (oldHeld && !newHeld)
    {
        element.OnControllingButtonReleased();
    }
    else if (!oldHeld && newHeld)
    {
        element.OnControllingButtonPressed();
    }
}

void InteractiveElementController::Awake()
{
    s_instance = this;
    m_pressed.fill(false);
    m_elements.reserve(INITIAL_ELEMENT_CAPACITY);
    m_levelConnections[0] =
        Level::OnCountdownStart.Subscribe([this](Level& level) { HandleOnCountdownStart(level); });
    m_levelConnections[1] = Level::OnLevelContinueCountdownStart.Subscribe(
        [this](Level& level) { HandleOnCountdownStart(level); });
    m_levelConnections[2] =
        Level::OnLevelEnd.Subscribe([this](Level& level) { ReleaseButtonsAndLockInput(level); });
    m_levelConnections[3] =
        Level::OnLevelFail.Subscribe([this](Level& level) { ReleaseButtonsAndLockInput(level); });
    m_levelConnections[4] = Level::OnLevelReset.Subscribe([this](Level& level) { HandleLevelReset(level); });
    m_pauseConnection =
        PauseScreen::OnPauseToggled.Subscribe([this](bool paused) { OnPauseToggled(paused); });
}

void InteractiveElementController::Update()
{
    UpdateElementToggling();
}

void InteractiveElementController::OnDestroy()
{
    for (ScopedConnection& connection : m_levelConnections)
    {
        connection.Disconnect();
    }
    // A later controller may have taken over the static reference in its Awake; destroying an
    // older one must not clear it.
    if (s_instance.Get() == this)
    {
        s_instance = nullptr;
    }
}

void InteractiveElementController::HandleOnCountdownStart(Level&)
{
    m_inputLocked = false;
}

void InteractiveElementController::ReleaseButtonsAndLockInput(Level&)
{
    // Locking first does not block the releases, because ReleaseAllButtons calls the elements
    // directly and not through Released.
    m_inputLocked = true;
    ReleaseAllButtons();
}

void InteractiveElementController::HandleLevelReset(Level&)
{
    m_inputLocked = true;
    // The elements are released and get their colours back before OnForceReset, so the starting
    // pose is set after the release handlers have run.
    ReleaseAllButtons();
    ResetElementColours();
    for (size_t i = 0; i < m_elements.size(); ++i)
    {
        if (InteractiveElement* element = m_elements[i].Get())
        {
            element->OnForceReset();
        }
    }
}

void InteractiveElementController::ReleaseAllButtons()
{
    m_pressed.fill(false);
    for (size_t i = 0; i < m_elements.size(); ++i)
    {
        InteractiveElement* element = m_elements[i].Get();
        // Ignores the colour and goes by the activated flag, so an element recoloured since its
        // press is released as well.
        if (element != nullptr && element->Activated())
        {
            element->OnControllingButtonReleased();
        }
    }
}

void InteractiveElementController::ResetElementColours()
{
    for (size_t i = 0; i < m_elements.size(); ++i)
    {
        if (InteractiveElement* element = m_elements[i].Get())
        {
            element->ResetElementType();
        }
    }
}

void InteractiveElementController::UpdateElementToggling()
{
    if (m_inputLocked)
    {
        return;
    }
    InputUtility::ForeachActiveTouch(
        [this](const Touch& touch)
        {
            // A press on the UI is the UI's: an element behind a button is not recoloured.
            const EventSystem* events = EventSystem::Current();
            // Only the Began phase counts, so a finger resting on an element switches it once and
            // not every frame. Without an event system no touch is taken as being on the UI.
            if (touch.phase == TouchPhase::Began && !(events && events->IsPointerOverUI(touch.position)))
            {
                ToggleElementTypeOfElementAtPosition(touch.position);
            }
        });
}

} // namespace tw
