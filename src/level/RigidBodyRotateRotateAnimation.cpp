#include "level/RigidBodyRotateRotateAnimation.h"

#include "game/SRResources.h"
#include "level/Level.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTweens.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

std::span<const ResourceEntry> RigidBodyRotateRotateAnimation::AudioResources() const
{
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::ElementSlide(),
                                             SRResources::Templates::Audio::SoundGroups::ElementSlideBack()};
    return s_groups;
}

void RigidBodyRotateRotateAnimation::Start()
{
    m_rigidbody = GetGameObject().GetComponent<Rigidbody>();
    m_levelResetConnection = Level::OnLevelReset.Subscribe([this](Level&) { HandleLevelReset(); });
    m_gameplayStartConnection = Level::OnGameplayStart.Subscribe([this](Level&) { StartTween(); });
    m_initialRotation = GetTransform().Rotation();
}

void RigidBodyRotateRotateAnimation::OnDestroy()
{
    StopTween();
}

void RigidBodyRotateRotateAnimation::StartTween()
{
    auto* body = static_cast<Rigidbody*>(m_rigidbody.Get());
    if (!body)
    {
        return;
    }
    StopTween();
    PlayAudio();
    const Quaternion end = GetTransform().Rotation() * Quaternion::Euler(m_target);
    m_rotationTweener = PhysicsTweens::Rotate(*body, end, m_duration)
                            .SetLoops(m_numLoops, m_loopType)
                            .SetEase(Ease::InOutQuad)
                            .OnStepComplete([this] { PlayAudio(); });
}

void RigidBodyRotateRotateAnimation::StopTween()
{
    m_rotationTweener.Kill();
    m_rotationTweener = Tween();
}

void RigidBodyRotateRotateAnimation::HandleLevelReset()
{
    GetTransform().SetRotation(m_initialRotation);
    StopTween();
}

void RigidBodyRotateRotateAnimation::PlayAudio()
{
    const Vector3 current = GetTransform().LocalEulerAngles();
    const Vector3 initial = m_initialRotation.EulerAngles();
    const float fromStart = Vector3::Distance(current, initial);
    const float fromTarget = Vector3::Distance(current, m_target);
    const ResourceEntry& group = fromStart < fromTarget
                                     ? SRResources::Templates::Audio::SoundGroups::ElementSlide()
                                     : SRResources::Templates::Audio::SoundGroups::ElementSlideBack();
    AudioSystem::Current().PlaySound(group.Name(), 1.0f, 1.0f + m_audioPitchModification,
                                     m_audioDelayFromDirectionChange);
}

} // namespace tw
