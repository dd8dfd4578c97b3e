#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Camera;
class Transform;

// Where session space sits in the scene: session point p shows at TransformPoint(p) of this
// object, so the object's uniform scale maps real metres to scene units (the larger the scale,
// the smaller the scene's content looks in the real world). The AR camera is a child; every
// LateUpdate it takes the device's pose in session space and the device camera's field of view.
//
// Content placement moves this object, never the content: the content stays where the scene
// put it and the real world is shifted around it.
class ARSessionOrigin : public Component
{
public:
    Camera* GetCamera() const { return m_camera.Get(); }
    void SetCamera(Camera* camera) { m_camera = camera; }

    // Moves the origin so that `content` shows at the session-space `position`.
    void MakeContentAppearAt(const Transform& content, const Vector3& position);
    // Turns the origin about `content` so that `content` shows with the session-space
    // `rotation`; the content keeps its place in the real world.
    void MakeContentAppearAt(const Transform& content, const Quaternion& rotation);
    // The session-space point that shows at the scene point `world`.
    Vector3 WorldToSession(const Vector3& world) const;
    Vector3 SessionToWorld(const Vector3& session) const;
    // The ray of the camera through a screen point (pixels from the bottom-left), in session
    // space. Worked out from the camera's pose inside the origin, so it stays exact however far
    // the origin has been moved from the scene's centre.
    Ray ScreenPointToSessionRay(const Vector3& screenPoint) const;

    // Puts the camera at the device's pose.
    void UpdateCameraPose();
    void LateUpdate() override { UpdateCameraPose(); }
    void OnEnable() override { UpdateCameraPose(); }

    static void Describe(TypeDescriptor<ARSessionOrigin>& d)
    {
        d.Field("m_camera", &ARSessionOrigin::m_camera);
    }

private:
    Ref<Camera> m_camera;
};

} // namespace tw
