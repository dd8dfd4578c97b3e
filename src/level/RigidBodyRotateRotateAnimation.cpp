/*
 * Turns a physics body with a looping tween that runs from gameplay start to level reset. The
 * tween only produces a number of passes; RotationAfter converts it to a rotation, which the
 * setter gives to the body. The start rotation, the whole-pass rotation and the pass count are
 * shared between the tween's getter, which resets them, and RotationAfter, which advances them.
 */
#include "level/RigidBodyRotateRotateAnimation.h"

#include "game/SRResources.h"
#include "level/Level.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenService.h"

#include <cmath>

namespace tw
{

std::span<const ResourceEntry> RigidBodyRotateRotateAnimation::AudioResources() const
{
    // Static because the returned span only points at the array.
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
    // Ends an earlier tween first, so that two never drive the same body.
    StopTween();
    PlayAudio();
    // The tween drives the number of passes turned (0 to 1, and on past 1 for incremental loops);
    // the rotation is built from it, so each pass adds m_target instead of heading for a pose.
    const Ref<RigidBodyRotateRotateAnimation> self(this);
    // The getter and setter hold a Ref and test it on each call, so they do nothing once the
    // component is gone.
    m_rotationTweener =
        TweenService::Instance()
            .To(
                [self]
                {
                    if (RigidBodyRotateRotateAnimation* animation = self.Get())
                    {
                        if (auto* rigidbody = static_cast<Rigidbody*>(animation->m_rigidbody.Get()))
                        {
                            // HandleLevelReset writes the rotation through the Transform, so the
                            // body is synced before its own rotation is read.
                            rigidbody->SyncTransform();
                            animation->m_tweenStartRotation = rigidbody->Rotation();
                        }
                        animation->m_wholePassesRotation = animation->m_tweenStartRotation;
                        animation->m_wholePasses = 0;
                    }
                    return 0.0f;
                },
                [self](float passes)
                {
                    RigidBodyRotateRotateAnimation* animation = self.Get();
                    auto* rigidbody =
                        animation ? static_cast<Rigidbody*>(animation->m_rigidbody.Get()) : nullptr;
                    if (rigidbody != nullptr)
                    {
                        rigidbody->MoveRotation(animation->RotationAfter(passes));
                    }
                },
                1.0f, m_duration)
            .SetUpdate(UpdateType::Fixed)
            .SetTarget(body)
            .SetLoops(m_numLoops, m_loopType)
            .SetEase(Ease::InOutQuad)
            .OnStepComplete([this] { PlayAudio(); });
}

// With m_target (0, 90, 0) and 2.5 passes, two whole passes give 180 degrees and the remaining
// half adds 45, so the body stands 225 degrees from its start.
Quaternion RigidBodyRotateRotateAnimation::RotationAfter(float passes)
{
    const float whole = std::floor(passes);
    const auto count = static_cast<long long>(whole);
    // Passes only move forwards or come back by one at a time, so the whole-pass rotation is
    // brought along one pass at a time (rebuilt from the start when the count jumps back).
    if (count < m_wholePasses)
    {
        m_wholePassesRotation = m_tweenStartRotation;
        m_wholePasses = 0;
    }
    const Quaternion pass = Quaternion::Euler(m_target);
    for (; m_wholePasses < count; ++m_wholePasses)
    {
        // Multiplying on the right turns about the body's own axes. Normalizing each time keeps
        // rounding errors from building up over endless loops.
        m_wholePassesRotation = (m_wholePassesRotation * pass).Normalized();
    }
    // The angles are scaled, not blended between two poses: a 360 degree pass has the same pose at
    // both ends, and a blend would not move.
    return m_wholePassesRotation * Quaternion::Euler(m_target * (passes - whole));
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

// Compares distances between Euler angles in degrees. With a start of 0 and a target of 90 about
// one axis, a body at 10 is 10 from the start and 80 from the target, so it plays ElementSlide; at
// 90 it plays ElementSlideBack, as does a tie.
void RigidBodyRotateRotateAnimation::PlayAudio()
{
    const Vector3 current = GetTransform().LocalEulerAngles();
    const Vector3 initial = m_initialRotation.EulerAngles();
    const float fromStart = Vector3::Distance(current, initial);
    const float fromTarget = Vector3::Distance(current, m_target);
    const ResourceEntry& group = fromStart < fromTarget
                                     ? SRResources::Templates::Audio::SoundGroups::ElementSlide()
                                     : SRResources::Templates::Audio::SoundGroups::ElementSlideBack();
    // The pitch setting is an offset from 1, so zero leaves the pitch unchanged.
    AudioSystem::Current().PlaySound(group.Name(), 1.0f, 1.0f + m_audioPitchModification,
                                     m_audioDelayFromDirectionChange);
}

} // namespace tw
