/*
 * Slows time and swings the game camera onto a point, then undoes both. StartTransition launches
 * two camera tweens, sets the time scale, locks input and schedules a time-limit call;
 * StartTransitionBack and Reset are the two ways out, the first gradual and the second immediate.
 * The active flag makes repeated starts and returns harmless, while the shared generation counter
 * tells a scheduled call whether its sequence is still the current one. The constructor must run
 * while the camera still has its normal view, since that view is what both ways out restore.
 */
#include "level/EndOfLevelSequence.h"

#include "ar/AR.h"
#include "elements/InteractiveElementController.h"
#include "game/Timer.h"
#include "level/LevelCamera.h"
#include "level/LevelCameras.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenService.h"

namespace tw
{

// Without a camera the defaults stay at 60 and the identity rotation, and every camera step below
// is skipped. The counter starts at 0, so the first sequence is number 1.
EndOfLevelSequence::EndOfLevelSequence(const LevelCameras* cameras)
    : m_generation(std::make_shared<std::uint32_t>(0))
{
    const LevelCamera* game = cameras ? cameras->Game() : nullptr;
    m_camera = game ? game->Active() : nullptr;
    if (const Camera* camera = m_camera.Get())
    {
        m_defaultFieldOfView = camera->FieldOfView();
        m_defaultRotation = camera->GetTransform().Rotation();
    }
}

// The zoom tweens' completion callbacks capture `this`, and the way-back tweens carry it as their
// target, so both kinds must be stopped here. A pending time-limit call needs no cancelling: its
// weak pointer expires with m_generation.
EndOfLevelSequence::~EndOfLevelSequence()
{
    KillZoomTweens();
    TweenService::Instance().KillTarget(this);
}

void EndOfLevelSequence::SetTimeScale(float scale)
{
    if (!AR::Enabled())
    {
        Time::SetTimeScale(scale);
    }
}

// Replaces the handles with empty ones after the kill, so it can be called again at any time, with
// or without a running zoom.
void EndOfLevelSequence::KillZoomTweens()
{
    m_cameraFovTweener.Kill();
    m_cameraLookAtTweener.Kill();
    m_cameraFovTweener = Tween();
    m_cameraLookAtTweener = Tween();
}

void EndOfLevelSequence::StartTransition(const Vector3& zoomTarget, float slowedTimeScale, bool zoom,
                                         float duration)
{
    if (m_sequenceActive)
    {
        return;
    }
    Camera* camera = m_camera.Get();
    if (zoom && camera)
    {
        TweenService& tweens = TweenService::Instance();
        Ref<Camera> target = camera;
        // Computed once from the positions at the start: the camera turns to a fixed point and
        // does not follow the ball.
        const Quaternion lookAt = Quaternion::LookRotation(zoomTarget - camera->GetTransform().Position());
        // Must come before the new tweens are stored, as overwriting a handle would lose the means
        // to stop its tween.
        KillZoomTweens();
        m_cameraLookAtTweener =
            tweens
                .To([target] { return target ? target->GetTransform().Rotation() : Quaternion::Identity(); },
                    [target](const Quaternion& q)
                    {
                        if (target)
                        {
                            target->GetTransform().SetRotation(q);
                        }
                    },
                    lookAt, duration)
                .SetEase(Ease::OutQuad)
                .SetUpdate(UpdateType::Real)
                .OnComplete([this] { m_cameraLookAtTweener = Tween(); });
        m_cameraFovTweener = tweens
                                 .To([target] { return target ? target->FieldOfView() : 0.0f; },
                                     [target](float fov)
                                     {
                                         if (target)
                                         {
                                             target->SetFieldOfView(fov);
                                         }
                                     },
                                     ZOOMED_FOV, duration)
                                 .SetEase(Ease::OutQuad)
                                 .SetUpdate(UpdateType::Real)
                                 .OnComplete([this] { m_cameraFovTweener = Tween(); });
    }
    // Outside the zoom branch, so time slows even when no zoom is wanted or there is no camera.
    SetTimeScale(slowedTimeScale);
    if (InteractiveElementController* input = InteractiveElementController::Instance())
    {
        input->SetInputLocked(true);
    }
    m_sequenceActive = true;

    // The call keeps this number by value. If a second sequence starts before the first one's
    // limit has passed, the first call holds 1, finds 2 in the counter and does nothing.
    const std::uint32_t generation = ++*m_generation;
    std::weak_ptr<std::uint32_t> current = m_generation;
    EndOfLevelSequence* self = this;
    Timer::DelayedCall(MAX_SEQUENCE_TIME, false,
                       [current, generation, self]
                       {
                           // The level that owned the sequence may be gone, or have reset and started another
                           // one.
                           const std::shared_ptr<std::uint32_t> alive = current.lock();
                           if (alive && *alive == generation)
                           {
                               self->StartTransitionBack(TIME_LIMIT_TRANSITION_BACK_TIME);
                           }
                       });
}

// Marks the sequence inactive as soon as the way back begins, so SequenceActive() is already false
// while the camera is still moving.
void EndOfLevelSequence::StartTransitionBack(float duration)
{
    if (!m_sequenceActive)
    {
        return;
    }
    // A zoom still running would write the same field of view and rotation as the tweens below.
    KillZoomTweens();
    if (Camera* camera = m_camera.Get())
    {
        TweenService& tweens = TweenService::Instance();
        Ref<Camera> target = camera;
        tweens
            .To([target] { return target ? target->FieldOfView() : 0.0f; },
                [target](float fov)
                {
                    if (target)
                    {
                        target->SetFieldOfView(fov);
                    }
                },
                m_defaultFieldOfView, duration)
            .SetUpdate(UpdateType::Normal)
            .SetTarget(this);
        tweens
            .To([target] { return target ? target->GetTransform().Rotation() : Quaternion::Identity(); },
                [target](const Quaternion& q)
                {
                    if (target)
                    {
                        target->GetTransform().SetRotation(q);
                    }
                },
                m_defaultRotation, duration)
            .SetUpdate(UpdateType::Normal)
            .SetTarget(this);
    }
    // The way back runs on game time, so outside AR mode this also sets its pace: at a scale of
    // 0.1, a 2.5 s return would take 25 s of real time.
    SetTimeScale(1.0f);
    m_sequenceActive = false;
}

void EndOfLevelSequence::Reset()
{
    KillZoomTweens();
    // The way back of an earlier sequence would otherwise keep moving the camera after the reset.
    TweenService::Instance().KillTarget(this);
    // Only after both kinds of tween are stopped, otherwise a later tween step could overwrite
    // these values.
    if (Camera* camera = m_camera.Get())
    {
        camera->SetFieldOfView(m_defaultFieldOfView);
        camera->GetTransform().SetRotation(m_defaultRotation);
    }
    SetTimeScale(1.0f);
    m_sequenceActive = false;
    // Outdates a pending time-limit call: one that saved 1 now finds 2.
    ++*m_generation;
}

} // namespace tw
