/*
 * Pushes balls away from a spinning rotor while the control is held. Press and release go through
 * SetOn, which keeps m_on and the rotor's spin in step, and OnTriggerStay reads both to decide
 * whether and how hard to push. Awake finds the rotor and prepares the force vector the trigger
 * handler uses.
 */
#include "elements/Fan.h"

#include "balls/Ball.h"
#include "elements/Rotor.h"
#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "util/SceneObjectExtension.h"

namespace tw
{

std::span<const ResourceEntry> Fan::AudioResources() const
{
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::FanSwoop()};
    return s_groups;
}

void Fan::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    SetOn(true);
}

void Fan::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    SetOn(false);
}

void Fan::SetOn(bool on)
{
    m_on = on;
    if (Rotor* rotor = m_rotor.Get())
    {
        rotor->SetSpinning(on);
    }
}

void Fan::CreateClickableChild()
{
    // Searched by object name, separately from the Rotor component that Awake looks up.
    const GameObject* rotorObject = SceneObjectExtension::FindChild(GetGameObject(), "Rotor", true);
    if (rotorObject == nullptr)
    {
        InteractiveElement::CreateClickableChild();
        return;
    }
    const MeshFilter* filter = rotorObject->GetComponent<MeshFilter>();
    const Transform& t = rotorObject->GetTransform();
    InteractiveElement::CreateClickableChild(filter != nullptr ? filter->GetMesh() : nullptr,
                                             t.LocalPosition(), t.LocalRotation(),
                                             Vector3::One() * FAN_CLICK_SCALE);
}

void Fan::Awake()
{
    InteractiveElement::Awake();
    m_rotor = GetGameObject().GetComponentInChildren<Rotor>(true);
    if (!m_rotor)
    {
        Log::Error(Concat(GetGameObject().Name(), ": a fan needs a Rotor in its tree; it pushes nothing"));
    }
    // Built once, so a later change to m_fanForce does not reach the push.
    m_fanForceVector = {0.0f, m_fanForce, 0.0f};
}

void Fan::OnTriggerStay(Collider& other)
{
    const Rotor* rotor = m_rotor.Get();
    // m_on is tested first, so the push stops on release even if the rotor is still turning.
    if (!m_on || rotor == nullptr)
    {
        return;
    }
    Ball* ball = other.GetGameObject().GetComponent<Ball>();
    if (ball == nullptr)
    {
        return;
    }
    const Transform& fan = GetTransform();
    const Vector3 up = fan.Up();
    const Vector3 toRotor = rotor->GetTransform().Position() - ball->GetTransform().Position();
    // With up (0, 1, 0) and the rotor at height 2, a ball at height 5 gives -3 and is pushed,
    // while one at height 1 gives +1 and is skipped. A ball exactly level gives 0 and is skipped
    // too.
    if (Vector3::Dot(toRotor, up) >= 0.0f)
    {
        return; // below the rotor's plane
    }
    ball->DampVelocityLateralTo(up, 1.0f - m_lateralVelocityDamping);
    ball->AddForce(fan.TransformVector(m_fanForceVector) * rotor->AngularVelocityProp());
}

void Fan::Describe(TypeDescriptor<Fan>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_fanForce", &Fan::m_fanForce);
    d.Field("m_lateralVelocityDamping", &Fan::m_lateralVelocityDamping);
}

} // namespace tw
