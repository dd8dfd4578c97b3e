#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace tw
{

class DeviceQuality;

// One viewpoint of a level (intro or game) with two camera variants: one framed for phone
// screens and one for 4:3-like tablet screens. Init, called once by the LevelCameras that owns it
// when the level scene is created, picks the variant for the device's screen shape, records that
// variant's authored pose and keeps both variants' effect components in step with the device
// quality. The chosen variant never changes during the scene.
//
// While AR mode is on the camera components are switched off (the AR camera draws the level).
// At most one camera tween runs: starting one kills the running one and drops its callback. The
// callback of a tween that completes is called once.
class LevelCamera : public Component
{
public:
    using Action = std::function<void()>;

    Camera* Standard() const { return m_standard.Get(); }
    void SetStandard(Camera* camera) { m_standard = camera; }
    Camera* IPad() const { return m_iPad.Get(); }
    void SetIPad(Camera* camera) { m_iPad = camera; }
    // The variant in use; null before Init or when the chosen variant is missing.
    Camera* Active() const { return m_activeCamera.Get(); }

    const Vector3& ResetPosition() const { return m_resetPosition; }
    const Quaternion& ResetRotation() const { return m_resetRotation; }
    float ResetFOV() const { return m_resetFOV; }
    bool IsTweening() const { return m_tweenSequence.IsActive(); }

    void Init();
    // Anti-aliasing and additional post effects of both variants follow the device quality.
    void RefreshQuality();
    // Kills the running tween and puts the active variant back to its authored pose at once.
    void ResetCamera();
    void ResetTweens();
    // Gives the active variant the world pose and field of view of `other`'s active variant.
    void Match(const LevelCamera& other);
    // Rotation, position and field of view to the authored values over `duration`, on game time.
    void TweenToResetPosition(float duration, Action tweenCompleteCallback);
    // Turns to look at `zoomTarget` where the camera stands and changes the field of view to `fov`.
    void ZoomToTarget(const Vector3& zoomTarget, float fov, float duration, bool useUnscaledTime,
                      Action tweenCompleteCallback);

    void OnDestroy() override;

    static void Describe(TypeDescriptor<LevelCamera>& d)
    {
        d.Field("m_standard", &LevelCamera::m_standard);
        d.Field("m_iPad", &LevelCamera::m_iPad);
    }

private:
    void StartSequence(const Quaternion& rotation, const Vector3& position, float fov, float duration,
                       bool useUnscaledTime, Action tweenCompleteCallback);
    void HandleTweenComplete();
    void HandleAREnabledChanged(bool arEnabled);

    Ref<Camera> m_standard;
    Ref<Camera> m_iPad;
    Ref<Camera> m_activeCamera;
    Tween m_tweenSequence;
    Vector3 m_resetPosition = Vector3::Zero();
    Quaternion m_resetRotation = Quaternion::Identity();
    float m_resetFOV = 60.0f;
    Action m_tweenCompleteCallback;
    Ref<DeviceQuality> m_deviceQuality;
    ScopedConnection m_qualityConnection;
    ScopedConnection m_arConnection;
};

} // namespace tw
