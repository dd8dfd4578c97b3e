/*
 * Polls for the back action and offers it to registered listeners until one takes it. Registration
 * creates the polling component when there is none, and its Update walks the list.
 */
#include "input/HardwareBackButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace tw
{

bool HardwareBackButton::s_enabled = true;
Ref<HardwareBackButton> HardwareBackButton::s_instance;

std::deque<HardwareBackButton::Pressed>& HardwareBackButton::Listeners()
{
    // Built on first use, so registering works even during static initialisation elsewhere.
    static std::deque<Pressed> s_listeners;
    return s_listeners;
}

void HardwareBackButton::RegisterListener(Pressed onPressed)
{
    // Made again if its world went away.
    if (!s_instance)
    {
        Init();
    }
    // The list is static and outlives a world, so earlier listeners keep their place when the
    // component is made again.
    Listeners().push_back(std::move(onPressed));
}

void HardwareBackButton::Init()
{
    World& world = World::Current();
    GameObject* object = world.CreateObject(OBJECT_NAME);
    s_instance = object->AddComponent<HardwareBackButton>();
    world.DontDestroyOnLoad(*object);
}

bool HardwareBackButton::BackActionPresent()
{
    const InputSystem& input = InputSystem::Current();
    if (const Gamepad* pad = input.CurrentGamepad())
    {
        if (pad->IsPressed(GamepadButton::Back) || pad->IsPressed(GamepadButton::Action2))
        {
            return true;
        }
    }
    return input.WasPressedThisFrame(Key::Escape) || input.WasPressedThisFrame(Key::Back);
}

void HardwareBackButton::Update()
{
    if (!s_enabled || !BackActionPresent())
    {
        return;
    }
    std::deque<Pressed>& listeners = Listeners();
    // Indexing with a fresh size() each pass lets a listener added during the chain run in the
    // same frame, if none before it returns true.
    for (size_t i = 0; i < listeners.size(); ++i)
    {
        // Empty functions are skipped, since calling one would throw.
        if (listeners[i] && listeners[i]())
        {
            return;
        }
    }
}

void HardwareBackButton::Reset()
{
    Listeners().clear();
    s_enabled = true;
    if (HardwareBackButton* instance = s_instance.Get())
    {
        Object::Destroy(&instance->GetGameObject());
    }
    s_instance = nullptr;
}

} // namespace tw
