#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <memory>

namespace tw
{

class Material;
class MeshRenderer;
class PhysicMaterial;
class Rigidbody;
class SphereCollider;

// A ball the player guides into the goals. Pool balls (BallController) live for the whole run;
// balls placed in a level scene with a ResetABall belong to that scene.
//
// Awake finds the rigid body, sphere collider and mesh renderer on the same object (any of them
// may be missing; what needs it is then skipped) and remembers their materials as the defaults.
// Gravity: the physics world pulls every body with world gravity g; in each FixedUpdate the ball
// adds (m - 1) x g as an acceleration, m being its gravity multiplier (negated while reversed),
// so its total gravity is m x g.
class Ball : public Component
{
public:
    static constexpr float AUDIO_COLLISION_MAX = 20000.0f;
    static constexpr float COLLISION_SOUND_WAIT = 0.1f;

    Rigidbody* RigidBody() const;
    SphereCollider* Collider() const;
    bool IsInMagnetBlocker() const { return m_inMagnetBloacker; }
    void SetIsInMagnetBlocker(bool inBlocker) { m_inMagnetBloacker = inBlocker; }
    float GravityMultiplier() const { return m_gravityMultiplier; }
    bool GravityReversed() const { return m_gravityReversed; }

    // Puts the ball at `position` and activates it, gives it `initialForce` as an impulse, the
    // override materials (null keeps the defaults) and the gravity multiplier; clears the reversed
    // gravity and the magnet-blocker flag.
    void Show(const Vector3& position, const Vector3& initialForce,
              const std::shared_ptr<Material>& overrideMaterial,
              const PhysicMaterial* overridePhysicsMaterial, float gravityModifier);
    // Puts the body to sleep (its velocity is cleared) and deactivates the ball's object.
    void Hide();
    // Adds `force` as an acceleration over the next physics step (mass-independent).
    void AddForce(const Vector3& force);
    // Scales the velocity by a + (1 - a) x dampingFactor, a being the cosine between `direction`
    // (unit length) and the velocity: motion along `direction` is kept, motion across it damped.
    void DampVelocityLateralTo(const Vector3& direction, float dampingFactor);
    // Flips the gravity and swaps the look: the anti-gravity material while reversed, back to the
    // material the ball was shown with when it returns to normal.
    void ToggleGravity();

    // The gravity the ball adds on top of world gravity `g` in a physics step: (m - 1) x g, or zero
    // when |m - 1| is at most 0.01.
    Vector3 ExtraGravity(const Vector3& g) const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void SetRenderMaterial(const std::shared_ptr<Material>& material);

    // Held as components: the physics types' own Id() hides the object id that a typed Ref reads.
    Ref<Component> m_rigidbody;
    Ref<Component> m_collider;
    Ref<MeshRenderer> m_meshRenderer;
    std::shared_ptr<Material> m_defaultMaterial;
    std::shared_ptr<Material> m_antiGravityMaterial;
    std::shared_ptr<Material> m_showMaterial;
    const PhysicMaterial* m_defaultPhysicsMaterial = nullptr;
    float m_collisionSoundTimer = 0.0f;
    float m_gravityMultiplier = 1.0f;
    bool m_gravityReversed = false;
    bool m_inMagnetBloacker = false;
};

} // namespace tw
