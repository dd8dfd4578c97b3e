/*
 * Runs a ball's life between Show and Hide, along with its gravity, its look and its collision
 * sound. Awake stores the default materials, which Show falls back on when it gets no override.
 * Show also resets the per-use state, so a ball that is used again does not keep the reversed
 * gravity or magnet flag of its last use. Each physics step then tops up world gravity, while
 * Update runs the timer that limits how often collisions sound.
 */
#include "balls/Ball.h"

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace tw
{

namespace
{

constexpr float GRAVITY_MULTIPLIER_EPSILON = 0.01f;
constexpr float MIN_SPEED = 0.00001f;

// The renderer exposes its material as a plain pointer. Materials from files are owned by the
// asset cache, so the owning pointer is fetched from there; any other material is borrowed
// from the renderer that holds it (it lives as long as the renderer keeps it).
std::shared_ptr<Material> OwningPointerTo(Material* material)
{
    if (material == nullptr)
    {
        return nullptr;
    }
    AssetDatabase& assets = AssetDatabase::Instance();
    if (!material->Name().empty() && assets.Exists(material->Name(), ".material.json"))
    {
        // The name alone is not enough: a different material object may carry the same name, so
        // the cached one counts only if it is the very same object.
        if (auto cached = assets.Load<Material>(material->Name()); cached.get() == material)
        {
            return cached;
        }
    }
    // Shares ownership with an empty pointer, so the result points at the material but owns
    // nothing and never deletes it.
    return std::shared_ptr<Material>(std::shared_ptr<Material>(), material);
}

// Compares registered type names, so if ResetABall is registered under another name, the string in
// Awake must change with it; otherwise root scene balls would outlive their level.
bool HasComponentNamed(const GameObject& object, std::string_view typeName)
{
    for (const auto& component : object.Components())
    {
        if (TypeRegistry::Instance().NameOf(*component) == typeName)
        {
            return true;
        }
    }
    return false;
}

} // namespace

Rigidbody* Ball::RigidBody() const
{
    // The cast relies on Awake storing nothing but a Rigidbody in m_rigidbody; the same holds for
    // Collider() and its SphereCollider.
    return static_cast<Rigidbody*>(m_rigidbody.Get());
}

SphereCollider* Ball::Collider() const
{
    return static_cast<SphereCollider*>(m_collider.Get());
}

void Ball::Awake()
{
    GameObject& object = GetGameObject();
    m_rigidbody = object.GetComponent<Rigidbody>();
    m_collider = object.GetComponent<SphereCollider>();
    m_meshRenderer = object.GetComponent<MeshRenderer>();
    if (!m_rigidbody)
    {
        Log::Error(Concat(object.Name(), ": a ball needs a Rigidbody"));
    }
    if (const SphereCollider* collider = Collider())
    {
        m_defaultPhysicsMaterial = collider->SharedMaterial();
    }
    if (m_meshRenderer)
    {
        m_defaultMaterial = OwningPointerTo(m_meshRenderer->SharedMaterial());
    }
    // Lets ToggleGravity return to the default look even before the first Show.
    m_showMaterial = m_defaultMaterial;
    m_antiGravityMaterial =
        AssetDatabase::Instance().Load<Material>(SRResources::Materials::AntiGravityMaterial().Path());

    // Scene balls that reset with their level stay in it; every other ball outlives scene loads.
    // Only a root is marked: a pool ball's parent is kept already, and marking a scene ball's
    // root would keep the whole level.
    if (!HasComponentNamed(object, "ResetABall") && GetTransform().Parent() == nullptr)
    {
        object.GetWorld().DontDestroyOnLoad(object);
    }
}

void Ball::Show(const Vector3& position, const Vector3& initialForce,
                const std::shared_ptr<Material>& overrideMaterial,
                const PhysicMaterial* overridePhysicsMaterial, float gravityModifier)
{
    if (SphereCollider* collider = Collider())
    {
        const PhysicMaterial* material =
            overridePhysicsMaterial ? overridePhysicsMaterial : m_defaultPhysicsMaterial;
        if (collider->SharedMaterial() != material)
        {
            collider->SetSharedMaterial(material);
        }
    }
    // Moved before it is activated, so the ball does not become active at the place where it was
    // last hidden.
    GetTransform().SetPosition(position);
    GetGameObject().SetActive(true);
    if (Rigidbody* body = RigidBody())
    {
        body->AddForce(initialForce, ForceMode::Impulse);
    }
    // Remembered as well as applied, since ToggleGravity needs it to restore this look. Setting it
    // here also replaces an anti-gravity look left from the last use, in step with the flag
    // cleared below.
    m_showMaterial = overrideMaterial ? overrideMaterial : m_defaultMaterial;
    SetRenderMaterial(m_showMaterial);
    m_gravityMultiplier = gravityModifier;
    m_gravityReversed = false;
    m_inMagnetBloacker = false;
}

// Leaves materials, gravity and the magnet flag as they are; the next Show resets them.
void Ball::Hide()
{
    if (Rigidbody* body = RigidBody())
    {
        body->Sleep();
    }
    GetGameObject().SetActive(false);
}

void Ball::AddForce(const Vector3& force)
{
    if (Rigidbody* body = RigidBody())
    {
        body->AddForce(force, ForceMode::Acceleration);
    }
}

void Ball::DampVelocityLateralTo(const Vector3& direction, float dampingFactor)
{
    Rigidbody* body = RigidBody();
    if (body == nullptr)
    {
        return;
    }
    const Vector3 velocity = body->Velocity();
    const float speed = velocity.Magnitude();
    // A ball slower than MIN_SPEED gets a zero heading instead of a division by nearly zero; along
    // is then 0.
    const Vector3 heading = speed > MIN_SPEED ? velocity / speed : Vector3::Zero();
    const float along = Vector3::Dot(direction, heading);
    // The whole vector is scaled, so the heading stays the same while along + (1 - along) *
    // dampingFactor is positive. With direction (1, 0, 0), velocity (3, 4, 0) and factor 0.5,
    // along is 0.6 and the scale 0.8, giving (2.4, 3.2, 0).
    body->SetVelocity(velocity * along + (velocity - velocity * along) * dampingFactor);
}

void Ball::ToggleGravity()
{
    m_gravityReversed = !m_gravityReversed;
    // If the anti-gravity material did not load, SetRenderMaterial ignores the null and the look
    // stays, though gravity still flips.
    SetRenderMaterial(m_gravityReversed ? m_antiGravityMaterial : m_showMaterial);
}

Vector3 Ball::ExtraGravity(const Vector3& g) const
{
    const float multiplier = m_gravityReversed ? -m_gravityMultiplier : m_gravityMultiplier;
    if (std::fabs(multiplier - 1.0f) <= GRAVITY_MULTIPLIER_EPSILON)
    {
        return Vector3::Zero();
    }
    // One g is taken off because the physics world already applies it. A multiplier of 1.5 adds
    // 0.5 g; reversed it becomes -1.5 and adds -2.5 g, for a total of -1.5 g.
    return g * (multiplier - 1.0f);
}

void Ball::FixedUpdate()
{
    Rigidbody* body = RigidBody();
    PhysicsSystem* physics = PhysicsSystem::For(GetGameObject().GetWorld());
    if (body == nullptr || physics == nullptr)
    {
        return;
    }
    // Worked out anew in each step, so a gravity toggle or a change of world gravity takes effect
    // at the next one.
    const Vector3 extra = ExtraGravity(physics->Physics().Gravity());
    if (extra != Vector3::Zero())
    {
        body->AddForce(extra, ForceMode::Acceleration);
    }
}

void Ball::Update()
{
    m_collisionSoundTimer += GetGameObject().GetWorld().Clock().deltaTime;
}

void Ball::OnCollisionEnter(const Collision& collision)
{
    // The timer starts at 0 and Show does not reset it, so a new ball is silent for its first 0.1
    // seconds of updates.
    if (collision.contacts.empty() || m_collisionSoundTimer <= COLLISION_SOUND_WAIT)
    {
        return;
    }
    // Grows linearly with the impulse up to full volume: 5000 gives 0.25, and 20000 or more gives
    // 1.
    const float volume = std::min(collision.impulse.Magnitude() / AUDIO_COLLISION_MAX, 1.0f);
    AudioSystem::Current().PlaySound(
        SRResources::Templates::Audio::AudioManagerGroups::BallCollision().Name(), volume);
    // Reset only when a sound plays, so hits ignored during the wait do not prolong it.
    m_collisionSoundTimer = 0.0f;
}

void Ball::SetRenderMaterial(const std::shared_ptr<Material>& material)
{
    // Only a change is passed on: assigning a material is not free, and balls are shown often.
    MeshRenderer* renderer = m_meshRenderer.Get();
    if (renderer != nullptr && material && renderer->SharedMaterial() != material.get())
    {
        renderer->SetSharedMaterial(material);
    }
}

} // namespace tw
