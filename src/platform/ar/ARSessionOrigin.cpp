/*
 * Maps between scene and session space through the origin's transform and keeps the AR camera at
 * the device's pose. Both placement overloads write only to the origin, and the rotating one
 * finishes by calling the positioning one. A camera parented directly to the origin is handled in
 * local coordinates, any other through world space.
 */
#include "platform/ar/ARSessionOrigin.h"

#include "platform/ar/ARPlatform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace tw
{

void ARSessionOrigin::MakeContentAppearAt(const Transform& content, const Vector3& position)
{
    Transform& origin = GetTransform();
    // With scale 2, no rotation, content at x = 10 and a wanted session x of 3, the origin goes to
    // 10 - 6 = 4.
    origin.SetPosition(content.Position() - origin.TransformVector(position));
}

void ARSessionOrigin::MakeContentAppearAt(const Transform& content, const Quaternion& rotation)
{
    Transform& origin = GetTransform();
    // Must be read before the origin turns, since the same scene point maps to a different session
    // point afterwards.
    const Vector3 sessionPosition = WorldToSession(content.Position());
    // Content yawed 90 degrees that should show at 30 needs an origin yaw of 60.
    origin.SetRotation(content.Rotation() * Quaternion::Inverse(rotation));
    MakeContentAppearAt(content, sessionPosition);
}

Vector3 ARSessionOrigin::WorldToSession(const Vector3& world) const
{
    return GetTransform().InverseTransformPoint(world);
}

Vector3 ARSessionOrigin::SessionToWorld(const Vector3& session) const
{
    return GetTransform().TransformPoint(session);
}

Ray ARSessionOrigin::ScreenPointToSessionRay(const Vector3& screenPoint) const
{
    const Camera* camera = m_camera.Get();
    if (!camera)
    {
        return {};
    }
    const Transform& origin = GetTransform();
    const Transform& t = camera->GetTransform();
    const float scale = origin.LocalScale().x;
    // Local pose equals session pose only for a direct child, and the divisions below need a
    // positive scale; the negated test also catches NaN.
    if (t.Parent() != &origin || !(scale > 0.0f))
    {
        const Ray world = camera->ScreenPointToRay(screenPoint);
        return {origin.InverseTransformPoint(world.origin),
                origin.InverseTransformDirection(world.direction)};
    }
    CameraData data = camera->Data();
    data.position = t.LocalPosition();
    data.rotation = t.LocalRotation();
    // Clip distances are in scene units while the local pose is in metres: at scale 10, a near
    // plane of 1 becomes 0.1.
    data.nearClipPlane /= scale;
    data.farClipPlane /= scale;
    return data.ScreenPointToRay(screenPoint, camera->PixelWidth(), camera->PixelHeight());
}

void ARSessionOrigin::UpdateCameraPose()
{
    Camera* camera = m_camera.Get();
    if (!camera)
    {
        return;
    }
    const ARPlatform& platform = ARPlatform::Current();
    const ARPose pose = platform.DevicePose();
    Transform& t = camera->GetTransform();
    if (t.Parent() == &GetTransform())
    {
        t.SetLocalPosition(pose.position);
        t.SetLocalRotation(pose.rotation);
    }
    else
    {
        t.SetPositionAndRotation(SessionToWorld(pose.position), GetTransform().Rotation() * pose.rotation);
    }
    camera->SetFieldOfView(platform.DeviceFieldOfView());
}

} // namespace tw
