/*
 * Picks one of two cameras and animates its pose and field of view. Init has to run first: it sets
 * m_activeCamera and records the pose that ResetCamera and TweenToResetPosition go back to. Both
 * tween methods end in StartSequence, which replaces any running sequence; HandleTweenComplete
 * then clears the tween state and passes control to the caller's callback. Quality and AR changes
 * arrive through connections made in Init and touch components only, not the pose.
 */
#include "level/LevelCamera.h"

#include "ar/AR.h"
#include "ar/ARSystemManager.h"
#include "device/DeviceQuality.h"
#include "device/EquivalentDevice.h"
#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Antialiasing.h"
#include "platform/render/Camera.h"
#include "platform/render/PostEffects.h"
#include "platform/tween/TweenService.h"

namespace tw
{

void LevelCamera::Init()
{
    Camera* standard = m_standard.Get();
    Camera* iPad = m_iPad.Get();
    if (standard)
    {
        standard->GetGameObject().SetActive(false);
    }
    if (iPad)
    {
        iPad->GetGameObject().SetActive(false);
    }
    // There is no fallback to the other variant. If the one for this screen shape is missing, the
    // active camera is null and both objects stay off.
    m_activeCamera = EquivalentDevice::DeviceHasIPadAspect() ? iPad : standard;
    if (Camera* active = m_activeCamera.Get())
    {
        active->GetGameObject().SetActive(true);
        // Recorded here, before a tween or Match can move the camera; later resets rely on these
        // values being the authored ones.
        m_resetPosition = active->GetTransform().Position();
        m_resetRotation = active->GetTransform().Rotation();
        m_resetFOV = active->FieldOfView();
    }

    if (GameController* controller = GameController::Instance())
    {
        m_deviceQuality = controller->GetGameObject().GetComponent<DeviceQuality>();
    }
    // With no controller or no DeviceQuality on it, this returns at once and the effects stay as
    // authored.
    RefreshQuality();
    if (DeviceQuality* quality = m_deviceQuality.Get())
    {
        m_qualityConnection = quality->OnDeviceQualitySettingsChanged.Subscribe([this] { RefreshQuality(); });
    }
    m_arConnection =
        ARSystemManager::OnAREnabledChanged.Subscribe([this](bool on) { HandleAREnabledChanged(on); });

    // The event reports later changes, so AR that is already on has to be applied here. When AR
    // goes off, the handler enables the active variant alone; the other one's object is inactive
    // anyway.
    if (AR::Enabled())
    {
        if (standard)
        {
            standard->SetEnabled(false);
        }
        if (iPad)
        {
            iPad->SetEnabled(false);
        }
    }
}

void LevelCamera::RefreshQuality()
{
    const DeviceQuality* quality = m_deviceQuality.Get();
    if (!quality)
    {
        return;
    }
    for (Camera* camera : {m_standard.Get(), m_iPad.Get()})
    {
        if (!camera)
        {
            continue;
        }
        if (auto* fxaa = camera->GetGameObject().GetComponent<Antialiasing>())
        {
            fxaa->SetEnabled(quality->AntiAliasingEnabled());
        }
        if (auto* postEffects = camera->GetGameObject().GetComponent<PostEffects>())
        {
            postEffects->SetEnabled(quality->AdditionalPostFxEnabled());
            // The setting only decides whether the effects run; when they do, they use the fastest
            // quality on every device.
            postEffects->SetQuality(PostEffectQuality::Fastest);
        }
    }
}

void LevelCamera::HandleAREnabledChanged(bool arEnabled)
{
    if (Camera* active = m_activeCamera.Get())
    {
        // Switches the component and not the object, so pose and running tween carry on while AR
        // draws the level.
        active->SetEnabled(!arEnabled);
    }
}

void LevelCamera::ResetTweens()
{
    // Killing drops the callback: whoever waited on it started something else instead.
    m_tweenSequence.Kill();
    m_tweenSequence = Tween();
    m_tweenCompleteCallback = nullptr;
}

void LevelCamera::ResetCamera()
{
    // The tween goes first, or its next step would move the camera away from the restored pose.
    ResetTweens();
    if (Camera* active = m_activeCamera.Get())
    {
        active->GetTransform().SetPositionAndRotation(m_resetPosition, m_resetRotation);
        active->SetFieldOfView(m_resetFOV);
    }
}

// Leaves the recorded reset pose alone. That lets LevelCameras put the game camera on the intro
// pose and then glide it back to its own.
void LevelCamera::Match(const LevelCamera& other)
{
    Camera* active = m_activeCamera.Get();
    const Camera* source = other.Active();
    if (!active || !source)
    {
        return;
    }
    active->GetTransform().SetPositionAndRotation(source->GetTransform().Position(),
                                                  source->GetTransform().Rotation());
    active->SetFieldOfView(source->FieldOfView());
}

void LevelCamera::TweenToResetPosition(float duration, Action tweenCompleteCallback)
{
    StartSequence(m_resetRotation, m_resetPosition, m_resetFOV, duration, false,
                  std::move(tweenCompleteCallback));
}

void LevelCamera::ZoomToTarget(const Vector3& zoomTarget, float fov, float duration, bool useUnscaledTime,
                               Action tweenCompleteCallback)
{
    const Camera* active = m_activeCamera.Get();
    if (!active)
    {
        // The old tween is dropped even though no new one can start, and the new callback is not
        // called.
        ResetTweens();
        return;
    }
    const Vector3 position = active->GetTransform().Position();
    // Direction from camera to target: from (0, 5, 0) to (0, 0, 5) it is (0, -5, 5). The target
    // must not coincide with the camera, as a zero vector has no direction.
    const Quaternion lookAt = Quaternion::LookRotation(zoomTarget - position);
    // Passing the current position as the goal keeps the camera in place while it turns and zooms.
    StartSequence(lookAt, position, fov, duration, useUnscaledTime, std::move(tweenCompleteCallback));
}

void LevelCamera::StartSequence(const Quaternion& rotation, const Vector3& position, float fov,
                                float duration, bool useUnscaledTime, Action tweenCompleteCallback)
{
    ResetTweens();
    Camera* active = m_activeCamera.Get();
    if (!active)
    {
        return;
    }
    // Stored after ResetTweens, which would otherwise clear it. Without an active camera this is
    // not reached, so the callback never runs.
    m_tweenCompleteCallback = std::move(tweenCompleteCallback);

    TweenService& tweens = TweenService::Instance();
    // The lambdas hold a Ref and test it at each step, so a camera that goes away in mid-tween is
    // skipped.
    Ref<Camera> camera = active;
    Tween rotate =
        tweens.To([camera] { return camera ? camera->GetTransform().Rotation() : Quaternion::Identity(); },
                  [camera](const Quaternion& q)
                  {
                      if (camera)
                      {
                          camera->GetTransform().SetRotation(q);
                      }
                  },
                  rotation, duration);
    Tween move = tweens.To([camera] { return camera ? camera->GetTransform().Position() : Vector3::Zero(); },
                           [camera](const Vector3& p)
                           {
                               if (camera)
                               {
                                   camera->GetTransform().SetPosition(p);
                               }
                           },
                           position, duration);
    Tween zoom = tweens.To([camera] { return camera ? camera->FieldOfView() : 0.0f; },
                           [camera](float value)
                           {
                               if (camera)
                               {
                                   camera->SetFieldOfView(value);
                               }
                           },
                           fov, duration);

    m_tweenSequence = tweens.CreateSequence();
    // Join runs the parts side by side with the appended one: a duration of 2 takes 2 seconds in
    // total, not 6.
    m_tweenSequence.Append(rotate).Join(move).Join(zoom);
    m_tweenSequence.SetEase(Ease::OutQuad)
        .SetUpdate(useUnscaledTime ? UpdateType::Real : UpdateType::Normal)
        .SetTarget(this)
        .OnComplete([this] { HandleTweenComplete(); });
}

void LevelCamera::HandleTweenComplete()
{
    m_tweenSequence = Tween();
    // Moved out and cleared before the call, because the callback may start another tween on this
    // camera. Clearing afterwards would wipe the new sequence and its callback. The explicit null
    // is needed since a moved-from std::function has an unspecified value.
    Action callback = std::move(m_tweenCompleteCallback);
    m_tweenCompleteCallback = nullptr;
    if (callback)
    {
        callback();
    }
}

void LevelCamera::OnDestroy()
{
    // The sequence's completion handler captures this, so it must not outlive the component.
    ResetTweens();
}

} // namespace tw
