/*
 * Swaps the collider's physics material on press and release, and plays a sound when a ball hits
 * the pad in its activated state. No separate flag holds that state: IsSwitchedOn compares the
 * collider's current material with the activated one. Awake finds the collider but sets no
 * material, so the authored one stays until the first press or release.
 */
#include "elements/FrictionPad.h"

#include "balls/Ball.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"

namespace tw
{

std::span<const ResourceEntry> FrictionPad::AudioResources() const
{
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::BallOnFrictionPad()};
    return s_groups;
}

void FrictionPad::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    SetMaterial(m_activatedMaterial.Get());
}

void FrictionPad::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    SetMaterial(m_normalMaterial.Get());
}

void FrictionPad::Awake()
{
    InteractiveElement::Awake();
    m_collider = GetGameObject().GetComponent<Collider>();
    if (!m_collider)
    {
        // Only reported: SetMaterial and IsSwitchedOn both check for the missing collider
        // themselves.
        Log::Error(
            Concat(GetGameObject().Name(), ": a friction pad needs a collider; its surface never changes"));
    }
}

void FrictionPad::OnCollisionEnter(const Collision& collision)
{
    // Only the moment of contact counts, so pressing the control under a ball already resting on
    // the pad plays nothing here.
    if (IsSwitchedOn() && collision.gameObject != nullptr &&
        collision.gameObject->GetComponent<Ball>() != nullptr)
    {
        AudioSystem::Current().PlaySound(
            SRResources::Templates::Audio::SoundGroups::BallOnFrictionPad().Name(), 1.0f);
    }
}

void FrictionPad::SetMaterial(const PhysicMaterial* material)
{
    if (auto* collider = static_cast<Collider*>(m_collider.Get()))
    {
        collider->SetSharedMaterial(material);
    }
}

// The result follows the collider, so giving both material fields the same asset would make the
// pad count as switched on even after a release.
bool FrictionPad::IsSwitchedOn() const
{
    const auto* collider = static_cast<const Collider*>(m_collider.Get());
    // A pad without an activated material is never switched on, whatever its collider holds.
    return collider != nullptr && m_activatedMaterial &&
           collider->SharedMaterial() == m_activatedMaterial.Get();
}

void FrictionPad::Describe(TypeDescriptor<FrictionPad>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_normalMaterial", &FrictionPad::m_normalMaterial);
    d.Field("m_activatedMaterial", &FrictionPad::m_activatedMaterial);
}

} // namespace tw
