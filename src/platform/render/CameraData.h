#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/render/PostEffectSettings.h"
#include "platform/render/Ray.h"

#include <cstdint>

namespace tw
{

class RenderTexture;

enum class CameraClearFlags
{
    SolidColor, // colour and depth
    Depth,      // depth only: draws over the cameras before it
    Nothing,
    NumFlags
};

// One camera as the renderer sees it for a frame, and the maths between world, viewport and
// screen. Viewport coordinates run 0..1 from the bottom-left of the camera's rectangle; screen
// coordinates are pixels of the target from its bottom-left; the z of both is the distance in
// front of the camera along its forward axis. The target is `targetTexture`, or the screen when
// null; `rect` is the part of the target drawn into, in 0..1 of the target.
struct CameraData
{
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};
    float depth = 0.0f; // lower depths render first
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f}; // sRGB
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    RenderTexture* targetTexture = nullptr;
    bool fxaa = false;
    PostEffectSettings postEffects;

    Vector3 Forward() const { return rotation * Vector3::Forward(); }
    // World to camera space (camera at the origin looking along +Z).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;
    // The pixel rectangle on a target of that size, clamped to the target.
    Rect PixelRect(int targetWidth, int targetHeight) const;
    float Aspect(int targetWidth, int targetHeight) const;

    Vector3 WorldToViewportPoint(const Vector3& world, int targetWidth, int targetHeight) const;
    Vector3 WorldToScreenPoint(const Vector3& world, int targetWidth, int targetHeight) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport, int targetWidth, int targetHeight) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen, int targetWidth, int targetHeight) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport, int targetWidth, int targetHeight) const;
    // The ray from the near plane through the point (z is ignored).
    Ray ViewportPointToRay(const Vector3& viewport, int targetWidth, int targetHeight) const;
    Ray ScreenPointToRay(const Vector3& screen, int targetWidth, int targetHeight) const;
};

} // namespace tw
