#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector4.h"
#include "platform/render/CameraData.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <vector>

namespace tw
{

// A camera on a scene object: it looks along the object's forward axis from its position. While
// enabled and active it renders every frame, in depth order, into its target texture or the
// screen. An Antialiasing or PostEffects component on the same object adds those passes while
// enabled. The maths functions use the size of the current target (the screen size is set by the
// render system each frame).
class Camera : public Component
{
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // The first enabled camera tagged "MainCamera" in the current world; null when none.
    static Camera* Main();
    // Enabled, active cameras of every world, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras() { return s_enabled; }
    static void SetScreenSize(int width, int height);
    static int ScreenWidth() { return s_screenWidth; }
    static int ScreenHeight() { return s_screenHeight; }

    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float fov) { m_fieldOfView = fov; }
    float NearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float d) { m_nearClipPlane = d; }
    float FarClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float d) { m_farClipPlane = d; }
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    Rect ViewportRect() const { return {m_rect.x, m_rect.y, m_rect.z, m_rect.w}; }
    void SetViewportRect(const Rect& r) { m_rect = {r.x, r.y, r.width, r.height}; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& c) { m_backgroundColor = c; }
    std::uint32_t CullingMask() const { return static_cast<std::uint32_t>(m_cullingMask); }
    void SetCullingMask(std::uint32_t mask) { m_cullingMask = static_cast<long long>(mask); }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_targetTexture = std::move(texture); }

    int PixelWidth() const;
    int PixelHeight() const;
    // Everything the renderer needs, from the transform, the fields and the effect components.
    CameraData Data() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeDescriptor<Camera>& d)
    {
        d.Field("m_fieldOfView", &Camera::m_fieldOfView);
        d.Field("m_nearClipPlane", &Camera::m_nearClipPlane);
        d.Field("m_farClipPlane", &Camera::m_farClipPlane);
        d.Field("m_depth", &Camera::m_depth);
        d.Field("m_rect", &Camera::m_rect);
        d.Field("m_clearFlags", &Camera::m_clearFlags);
        d.Field("m_backgroundColor", &Camera::m_backgroundColor);
        d.Field("m_cullingMask", &Camera::m_cullingMask);
    }

private:
    int TargetWidth() const;
    int TargetHeight() const;

    static std::vector<Camera*> s_enabled;
    static int s_screenWidth;
    static int s_screenHeight;

    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    float m_depth = 0.0f;
    Vector4 m_rect{0, 0, 1, 1}; // x, y, width, height in 0..1 of the target
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    long long m_cullingMask = 0xFFFFFFFFll;
    std::shared_ptr<RenderTexture> m_targetTexture;
};

} // namespace tw
