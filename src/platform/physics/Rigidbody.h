#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace tw
{

class PhysicsSystem;
class PhysicsWorld;
template <typename T> class TypeDescriptor;

// A simulated body on a scene object. Its colliders are the Collider components on the object and
// on its children (up to the next Rigidbody). The body exists from Awake to OnDestroy and takes
// part in the simulation while the component is enabled and the object active. Needs a
// PhysicsSystem in the world; without one it logs an error and does nothing. Settings made before
// Awake are kept and applied when the body is created.
class Rigidbody : public Component
{
public:
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    float MaxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    // RigidbodyConstraints bits.
    uint32_t Constraints() const { return m_constraints; }
    void SetConstraints(uint32_t constraints);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    Vector3 Position() const;
    Quaternion Rotation() const;
    // The pose for drawing between two fixed steps (alpha 0 = the step before, 1 = the last one).
    Pose InterpolatedPose(float alpha) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    BodyId Id() const { return m_id; }
    // Creates the body now if Awake has not yet (colliders call it when they come first).
    BodyId EnsureBody();
    // Teleports the body to its transform if game code moved the transform since the body last
    // wrote it. The physics system does this before every step; joints before they are made.
    void SyncTransform();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A body deleted without OnDestroy (its world torn down at once) still leaves its system.
    ~Rigidbody() override;

    // Content fields: m_mass, m_drag, m_angularDrag, m_useGravity, m_isKinematic,
    // m_maxAngularVelocity, m_constraints (the RigidbodyConstraints bits as a number).
    static void Describe(TypeDescriptor<Rigidbody>& d);

private:
    friend class PhysicsSystem;
    PhysicsWorld* Physics() const;

    float m_mass = BodyDesc{}.mass;
    float m_drag = BodyDesc{}.drag;
    float m_angularDrag = BodyDesc{}.angularDrag;
    bool m_useGravity = BodyDesc{}.useGravity;
    bool m_isKinematic = BodyDesc{}.isKinematic;
    float m_maxAngularVelocity = BodyDesc{}.maxAngularVelocity;
    uint32_t m_constraints = BodyDesc{}.constraints;
    BodyId m_id;
    PhysicsSystem* m_system = nullptr;
    uint32_t m_syncedChange = 0;
    // Drawing between steps (PhysicsSystem::LateFrame and EndOfFrame): the true local pose and the
    // transform's change count right after the drawn pose was written.
    Vector3 m_restoreLocalPosition;
    Quaternion m_restoreLocalRotation;
    uint32_t m_drawnChange = 0;
    bool m_drawnInterpolated = false;
};

} // namespace tw
