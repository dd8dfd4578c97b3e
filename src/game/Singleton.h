#pragma once

#include "game/SingletonParent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace tw
{

// The readable full name of T: T::TypeName() when T declares one, else the demangled C++ name
// ("tw::BroadcastSystem").
template <typename T> std::string SingletonTypeName()
{
    if constexpr (requires { std::string(T::TypeName()); })
    {
        return std::string(T::TypeName());
    }
    else
    {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(T).name());
    }
}

// Base of a self-creating game-wide behaviour; T is the derived type:
//
//   class BroadcastSystem : public Singleton<BroadcastSystem> { ... };
//
// Instance() finds the active T in the loaded scenes (creation order) or creates an object named
// after T's full type name with a T on it. At creation (Awake) the object is kept across scene
// loads and, when it has no parent, put under the shared "Singletons" object. The instance is
// stored only by Instantiate() (or a derived factory through SetInstance).
//
// Once a T has been destroyed (OnDestroy) or the application has begun to quit
// (OnApplicationQuit), Instance() returns null for the rest of the run and creates nothing, even if
// another T appears later; callers must accept null then. Derived classes that override Awake,
// OnDestroy or OnApplicationQuit call the base version.
//
// The instance is held as a Ref, so an instance whose object is gone reads as none; a torn-down
// world destroys its objects with OnDestroy, so after ResetForNewRun the next Instance() finds or
// creates one in the current world.
template <typename T> class Singleton : public Component
{
public:
    // Null during and after shutdown; otherwise the instance, found or created now.
    static T* Instance()
    {
        if (s_isApplicationIsQuitting)
        {
            return nullptr;
        }
        Instantiate();
        return s_instance.Get();
    }

    // Does nothing when the instance is set. Otherwise stores the first active T of the current
    // world, or creates one (see above).
    static void Instantiate()
    {
        if (s_instance || !World::HasCurrent())
        {
            return;
        }
        World& world = World::Current();
        if (T* existing = world.FindFirstObjectOfType<T>())
        {
            s_instance = existing;
            return;
        }
        GameObject* object = world.CreateObject(SingletonTypeName<T>());
        s_instance = object->AddComponent<T>();
    }

    static bool HasInstance() { return static_cast<bool>(s_instance); }
    static bool IsDestroyed() { return !s_instance; }

    // Forgets the instance and the shutdown mark, for tests and tools that run several worlds, one
    // after another, in one process. The game never calls it.
    static void ResetForNewRun()
    {
        s_instance = nullptr;
        s_isApplicationIsQuitting = false;
    }

protected:
    static void SetInstance(T* instance) { s_instance = instance; }

    void Awake() override
    {
        GameObject& object = GetGameObject();
        object.GetWorld().DontDestroyOnLoad(object);
        if (!GetTransform().Parent())
        {
            GetTransform().SetParent(SingletonParent::Transform());
        }
    }
    void OnDestroy() override { CleanUp(); }
    void OnApplicationQuit() override { CleanUp(); }

    static void CleanUp()
    {
        s_instance = nullptr;
        s_isApplicationIsQuitting = true;
    }

private:
    inline static Ref<T> s_instance;
    inline static bool s_isApplicationIsQuitting = false;
};

} // namespace tw
