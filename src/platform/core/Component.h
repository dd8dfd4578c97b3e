#pragma once

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace tw
{

class GameObject;
class Transform;
class Collider;   // defined by the physics layer
struct Collision; // defined by the physics layer

// Behaviour attached to a GameObject. Notifications, in the order an object sees them:
// - Awake: once, when the component first exists on an object that is active in the hierarchy
//   (for scene and template loads: after every object of the load exists and has its fields, so
//   references between them resolve). The object, its transform and its siblings exist.
// - OnEnable / OnDisable: whenever the component becomes enabled-and-active or stops being so.
// - Start: once, before the first FixedUpdate or Update the component takes part in.
// - FixedUpdate: every fixed step (1/60 s of scaled time), before the physics step; none while
//   the time scale is 0.
// - Update, then routines, then LateUpdate: once per frame, after the fixed steps.
// - OnTrigger* / OnCollision*: after each physics step, for the colliders on this object.
// - OnApplicationPause / OnApplicationFocus / OnApplicationQuit.
// - OnDestroy: at the end of the frame in which the component or its object was destroyed
//   (only for components that were awoken). After it, every Ref to the component reads as none.
// Routines started by a component stop when it is destroyed or its object becomes inactive.
class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Runs the routine until its first suspension now, then once per frame after Update.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableNotified = false; // OnEnable has run without a matching OnDisable
};

} // namespace tw
