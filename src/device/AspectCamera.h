#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Picks between this object's camera and a camera framed for 4:3-like screens: at creation, on a
// screen no wider than IPAD_CAMERA_MAX_ASPECT (width ÷ height) the iPad camera's object is
// activated and this object deactivated; on wider screens the other way round. A missing camera
// is skipped.
class AspectCamera : public Component
{
public:
    static constexpr float IPAD_CAMERA_MAX_ASPECT = 1.49f;

    static bool ShouldUseiPadCamera();

    Camera* IPadCamera() const { return m_iPadCamera.Get(); }
    void SetIPadCamera(Camera* camera) { m_iPadCamera = camera; }

    void Awake() override;

    static void Describe(TypeDescriptor<AspectCamera>& d)
    {
        d.Field("m_iPadCamera", &AspectCamera::m_iPadCamera);
    }

private:
    Ref<Camera> m_iPadCamera;
};

} // namespace tw
