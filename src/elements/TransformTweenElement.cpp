/*
 * Drives a body along a prepared tween sequence, forwards on a press and backwards on a release.
 * Awake builds the sequence once, paused, and the button handlers then only start it or change its
 * direction. Whether it is playing and which way it runs is asked of the sequence itself, so no
 * separate state has to be kept in step with it.
 */
#include "elements/TransformTweenElement.h"

#include "elements/InteractiveElementMaterialCache.h"
#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsTweens.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenService.h"

namespace tw
{

std::span<const ResourceEntry> TransformTweenElement::AudioResources() const
{
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::Flipper()};
    return s_groups;
}

void TransformTweenElement::OnElementTypeChanged()
{
    InteractiveElementMaterialCache::ApplyMaterial(GetGameObject(), m_elementType, true,
                                                   ShowsActivatedLook());
}

void TransformTweenElement::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    // A resting sequence starts from its beginning; one on its way back turns round where it is.
    // One already running forwards is left alone, so a repeated press does not make the body jump.
    if (!m_tweenSequence.IsPlaying())
    {
        m_tweenSequence.Restart();
    }
    else if (m_tweenSequence.IsBackwards())
    {
        m_tweenSequence.Flip();
    }
}

void TransformTweenElement::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    // Mirror of the press: a resting sequence plays back from where it stands, a forward run turns
    // round, and a backward run continues.
    if (!m_tweenSequence.IsPlaying())
    {
        m_tweenSequence.PlayBackwards();
    }
    else if (!m_tweenSequence.IsBackwards())
    {
        m_tweenSequence.Flip();
    }
}

void TransformTweenElement::Awake()
{
    InteractiveElement::Awake();
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
    if (auto* body = static_cast<Rigidbody*>(m_rigidBody.Get()))
    {
        m_tweenSequence = CreateSequence(*body, m_targetPosition, m_targetRotation, m_duration);
        m_tweenSequence.SetTarget(this);
    }
    else
    {
        Log::Error(
            Concat(GetGameObject().Name(), ": a tween element needs a Rigidbody; it stays where it is"));
    }
}

void TransformTweenElement::OnDestroy()
{
    // The tween service owns the sequence, so it would otherwise outlive the element and go on
    // driving its body.
    m_tweenSequence.Kill();
    InteractiveElement::OnDestroy();
}

Tween TransformTweenElement::CreateSequence(Rigidbody& rigidBody, const Vector3& posTarget,
                                            const Vector3& rotTarget, float duration)
{
    TweenService& tweens = TweenService::Instance();
    // The children run linearly; the sequence's own ease shapes the whole move.
    Tween move = PhysicsTweens::Move(tweens, rigidBody, posTarget, duration);
    move.SetEase(Ease::Linear);
    Tween turn = PhysicsTweens::Rotate(tweens, rigidBody, Quaternion::Euler(rotTarget), duration);
    turn.SetEase(Ease::Linear);
    Tween sequence = tweens.CreateSequence();
    // Both children start at time 0, so they run side by side and the sequence lasts duration
    // seconds, not twice that.
    sequence.Insert(0.0f, move).Insert(0.0f, turn);
    // At a quarter of the time the in-out-quad ease gives 2 x 0.25 x 0.25 = 0.125, so move and
    // turn are both 12.5% done. Auto-kill is off because the sequence must survive its end to be
    // played back and restarted; Pause keeps the body still until the first press.
    sequence.SetEase(Ease::InOutQuad).SetUpdate(UpdateType::Fixed).SetAutoKill(false).Pause();
    return sequence;
}

void TransformTweenElement::Describe(TypeDescriptor<TransformTweenElement>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_targetPosition", &TransformTweenElement::m_targetPosition);
    d.Field("m_targetRotation", &TransformTweenElement::m_targetRotation);
    d.Field("m_duration", &TransformTweenElement::m_duration);
}

} // namespace tw
