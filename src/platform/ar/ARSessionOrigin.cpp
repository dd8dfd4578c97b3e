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
    origin.SetPosition(content.Position() - origin.TransformVector(position));
}

void ARSessionOrigin::MakeContentAppearAt(const Transform& content, const Quaternion& rotation)
{
    Transform& origin = GetTransform();
    const Vector3 sessionPosition = WorldToSession(content.Position());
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
