#pragma once

#include "level/HasLevelAudio.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/ResourceEntry.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace tw
{

// Turns a physics body back and forth on its own once gameplay starts: each pass adds m_target
// (Euler degrees, about the body's local axes) over m_duration through the physics step, looping
// m_numLoops times (-1 endless) in the manner of m_loopType, with a sliding sound at each change of
// direction. It runs on game time, so it stands still while the game does; a continue lets it go
// on where it stood, and every level reset puts the body back and stops it until the next
// gameplay start. A pass turns by its whole m_target, however large (360 degrees about one axis
// is a full turn); incremental loops go on adding it from where the last pass ended.
class RigidBodyRotateRotateAnimation : public HasLevelAudio
{
public:
    std::span<const ResourceEntry> AudioResources() const override;

    void StartTween();
    void StopTween();
    bool IsRotating() const { return m_rotationTweener.IsActive(); }
    const Quaternion& InitialRotation() const { return m_initialRotation; }

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<RigidBodyRotateRotateAnimation>& d)
    {
        d.Field("m_target", &RigidBodyRotateRotateAnimation::m_target);
        d.Field("m_duration", &RigidBodyRotateRotateAnimation::m_duration);
        d.Field("m_numLoops", &RigidBodyRotateRotateAnimation::m_numLoops);
        d.Field("m_loopType", &RigidBodyRotateRotateAnimation::m_loopType);
        d.Field("m_audioPitchModification", &RigidBodyRotateRotateAnimation::m_audioPitchModification);
        d.Field("m_audioDelayFromDirectionChange",
                &RigidBodyRotateRotateAnimation::m_audioDelayFromDirectionChange);
    }

private:
    // "ElementSlide" while the body is nearer its start than the target, else "ElementSlideBack".
    void PlayAudio();
    void HandleLevelReset();
    // The body's rotation `passes` passes of m_target from where the tween started (a fraction
    // turns part of m_target's Euler angles; incremental loops give passes above 1).
    Quaternion RotationAfter(float passes);

    Vector3 m_target = Vector3::Zero();
    float m_duration = 1.0f;
    int m_numLoops = -1;
    LoopType m_loopType = LoopType::Yoyo;
    float m_audioPitchModification = 0.0f;
    float m_audioDelayFromDirectionChange = 0.0f;
    // Held as a component: the body's own Id() is its physics id.
    Ref<Component> m_rigidbody;
    Tween m_rotationTweener;
    Quaternion m_initialRotation = Quaternion::Identity();
    // The body's rotation when the tween started, and after the whole passes counted so far.
    Quaternion m_tweenStartRotation = Quaternion::Identity();
    Quaternion m_wholePassesRotation = Quaternion::Identity();
    long long m_wholePasses = 0;
    ScopedConnection m_levelResetConnection;
    ScopedConnection m_gameplayStartConnection;
};

} // namespace tw
