/*
 * Carries points between world, viewport and screen for one camera on a target of a given size.
 * Going out, a point passes through the view matrix, the projection and the perspective divide,
 * then is scaled into the camera's pixel rectangle; coming back, the rectangle is undone and the
 * field of view rebuilds the position without inverting a matrix. Both ways share PixelRect, so
 * callers must pass the same target size to get a point back.
 */
#include "platform/render/CameraData.h"

#include <algorithm>
#include <cmath>

namespace tw
{

Matrix4x4 CameraData::WorldToCameraMatrix() const
{
    // The rightmost matrix applies first: the point is moved relative to the camera, then turned
    // by the inverse rotation.
    const Quaternion inverse = Quaternion::Inverse(rotation.Normalized());
    return Matrix4x4::Rotate(inverse) * Matrix4x4::Translate(-position);
}

Matrix4x4 CameraData::ProjectionMatrix(float aspect) const
{
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Rect CameraData::PixelRect(int targetWidth, int targetHeight) const
{
    const float w = static_cast<float>(targetWidth);
    const float h = static_cast<float>(targetHeight);
    // Edges are clamped, not the size: x -0.25 with width 1 on 800 pixels covers 0 to 600. The max
    // below turns a negative size into an empty rectangle.
    const float x0 = Mathf::Clamp01(rect.x) * w;
    const float y0 = Mathf::Clamp01(rect.y) * h;
    const float x1 = Mathf::Clamp01(rect.XMax()) * w;
    const float y1 = Mathf::Clamp01(rect.YMax()) * h;
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

float CameraData::Aspect(int targetWidth, int targetHeight) const
{
    const Rect r = PixelRect(targetWidth, targetHeight);
    // An empty rectangle has no ratio; 1 avoids dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 CameraData::WorldToViewportPoint(const Vector3& world, int targetWidth, int targetHeight) const
{
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix(Aspect(targetWidth, targetHeight)) * Vector4(view, 1.0f);
    // A w near zero cannot be divided by, so such a point lands at the viewport's centre.
    if (std::fabs(clip.w) < 1e-12f)
    {
        return {0.5f, 0.5f, view.z};
    }
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, view.z};
}

Vector3 CameraData::ViewportToScreenPoint(const Vector3& viewport, int targetWidth, int targetHeight) const
{
    const Rect r = PixelRect(targetWidth, targetHeight);
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 CameraData::ScreenToViewportPoint(const Vector3& screen, int targetWidth, int targetHeight) const
{
    const Rect r = PixelRect(targetWidth, targetHeight);
    return {r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 CameraData::WorldToScreenPoint(const Vector3& world, int targetWidth, int targetHeight) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world, targetWidth, targetHeight), targetWidth,
                                 targetHeight);
}

Vector3 CameraData::ViewportToWorldPoint(const Vector3& viewport, int targetWidth, int targetHeight) const
{
    // A point at view depth z: scale the direction through the viewport point to reach that depth.
    const float tanHalf = std::tan(fieldOfView * Mathf::DEG_TO_RAD * 0.5f);
    const float aspect = Aspect(targetWidth, targetHeight);
    // With a 60 degree field of view, viewport (0.5, 1) at depth 10 gives local (0, 5.77, 10).
    const Vector3 local((viewport.x * 2.0f - 1.0f) * tanHalf * aspect, (viewport.y * 2.0f - 1.0f) * tanHalf,
                        1.0f);
    return position + rotation * (local * viewport.z);
}

Ray CameraData::ViewportPointToRay(const Vector3& viewport, int targetWidth, int targetHeight) const
{
    const Vector3 nearPoint =
        ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane}, targetWidth, targetHeight);
    // The direction is the offset from the camera to the near point, so it needs a near plane
    // other than 0.
    return Ray(nearPoint, nearPoint - position);
}

Ray CameraData::ScreenPointToRay(const Vector3& screen, int targetWidth, int targetHeight) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen, targetWidth, targetHeight), targetWidth,
                              targetHeight);
}

} // namespace tw
