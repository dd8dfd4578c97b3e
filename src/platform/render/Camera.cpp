/*
 * Keeps the list of enabled cameras and turns each camera's state into a CameraData snapshot.
 * Enabling and disabling maintain the shared list that Main searches. The coordinate functions
 * each build a new snapshot and hand it the size of the target texture or, without one, the shared
 * screen size.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Antialiasing.h"
#include "platform/render/PostEffects.h"

#include <algorithm>

namespace tw
{

std::vector<Camera*> Camera::s_enabled;
int Camera::s_screenWidth = 1280;
int Camera::s_screenHeight = 720;

// The list covers every world, so both world and tag must match; among several matches the one
// enabled first wins.
Camera* Camera::Main()
{
    if (!World::HasCurrent())
    {
        return nullptr;
    }
    World* world = &World::Current();
    for (Camera* camera : s_enabled)
    {
        if (&camera->GetGameObject().GetWorld() == world &&
            camera->GetGameObject().CompareTag(MAIN_CAMERA_TAG))
        {
            return camera;
        }
    }
    return nullptr;
}

// Keeps each side at 1 or more, so a window of zero size cannot lead to a division by zero in an
// aspect ratio.
void Camera::SetScreenSize(int width, int height)
{
    s_screenWidth = std::max(width, 1);
    s_screenHeight = std::max(height, 1);
}

Camera::~Camera()
{
    // Takes the camera off the list even if it was never disabled, so no dangling pointer stays
    // there. Calling it again after a normal disable changes nothing.
    OnDisable();
}

void Camera::OnEnable()
{
    // Guards against a second entry for the same camera.
    if (std::find(s_enabled.begin(), s_enabled.end(), this) == s_enabled.end())
    {
        s_enabled.push_back(this);
    }
}

void Camera::OnDisable()
{
    s_enabled.erase(std::remove(s_enabled.begin(), s_enabled.end(), this), s_enabled.end());
}

int Camera::TargetWidth() const
{
    return m_targetTexture ? m_targetTexture->Width() : s_screenWidth;
}

int Camera::TargetHeight() const
{
    return m_targetTexture ? m_targetTexture->Height() : s_screenHeight;
}

int Camera::PixelWidth() const
{
    return static_cast<int>(Data().PixelRect(TargetWidth(), TargetHeight()).width);
}

int Camera::PixelHeight() const
{
    return static_cast<int>(Data().PixelRect(TargetWidth(), TargetHeight()).height);
}

CameraData Camera::Data() const
{
    CameraData d;
    const Transform& t = GetTransform();
    d.position = t.Position();
    d.rotation = t.Rotation();
    d.fieldOfView = m_fieldOfView;
    d.nearClipPlane = m_nearClipPlane;
    d.farClipPlane = m_farClipPlane;
    d.rect = ViewportRect();
    d.depth = m_depth;
    d.clearFlags = m_clearFlags;
    d.backgroundColor = m_backgroundColor;
    d.cullingMask = CullingMask();
    // A plain pointer: the snapshot does not keep the texture alive, so it must not outlive the
    // camera's hold on it.
    d.targetTexture = m_targetTexture.get();
    const GameObject& go = GetGameObject();
    if (const auto* aa = go.GetComponent<Antialiasing>())
    {
        d.fxaa = aa->IsActiveAndEnabled();
    }
    if (const auto* post = go.GetComponent<PostEffects>(); post && post->IsActiveAndEnabled())
    {
        d.postEffects = post->Settings();
        // Set after the copy, which would otherwise overwrite it.
        d.postEffects.enabled = true;
    }
    return d;
}

// Each call gathers the whole snapshot again, component lookups included; for many points, take
// Data() once and use that.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    return Data().WorldToViewportPoint(world, TargetWidth(), TargetHeight());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    return Data().WorldToScreenPoint(world, TargetWidth(), TargetHeight());
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    return Data().ViewportToWorldPoint(viewport, TargetWidth(), TargetHeight());
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const
{
    return Data().ScreenToViewportPoint(screen, TargetWidth(), TargetHeight());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const
{
    return Data().ScreenPointToRay(screen, TargetWidth(), TargetHeight());
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const
{
    return Data().ViewportPointToRay(viewport, TargetWidth(), TargetHeight());
}

} // namespace tw
