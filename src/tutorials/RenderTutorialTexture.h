#pragma once

#include "game/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>

namespace tw
{

class RenderTexture;

// The camera that renders the colour-change tutorial's highlight: while rendering it follows the
// scene's main camera (field of view, clip planes, position and rotation) and draws into a texture
// of the main camera's pixel size, which OnTargetUpdated hands to whoever shows it. It lives for the
// whole run under the "Singletons" object, made once at boot by Create() from the "TutorialCamera"
// template, and sits inactive (rendering nothing) while no colour tutorial shows.
//
// In this build AR mode is never on, so the AR render-to-texture path has nothing to drive;
// m_textureARCamera is kept for the template and not used.
class RenderTutorialTexture : public Singleton<RenderTutorialTexture>
{
public:
    using TargetUpdated = Event<void(const std::shared_ptr<RenderTexture>&)>;

    static const char* TypeName() { return "RenderTutorialTexture"; }
    static void Describe(TypeDescriptor<RenderTutorialTexture>& d);

    // Instantiates the "TutorialCamera" template in the current world and makes its
    // RenderTutorialTexture the instance. Logs and returns null when the template or its component
    // is missing (the colour tutorial then shows no highlight).
    static RenderTutorialTexture* Create();

    // On: activates the camera, takes the main camera and a new texture of its size, and raises
    // OnTargetUpdated with it. Off: deactivates, forgets the main camera and the texture (the camera
    // no longer renders into it), and raises OnTargetUpdated with none. Without a main camera the
    // camera stays on with no texture.
    void EnableRendering(bool enable);

    EventSink<void(const std::shared_ptr<RenderTexture>&)> OnTargetUpdated() { return m_onTargetUpdated; }
    const std::shared_ptr<RenderTexture>& Target() const { return m_target; }
    Camera* TextureCamera() const { return m_textureCamera.Get(); }

    // Takes its camera, joins the singletons and deactivates its object.
    void Awake() override;
    // Follows the main camera's pose.
    void Update() override;

private:
    void CopyCameraValues(const Camera& mainCamera);

    Ref<Camera> m_textureCamera;
    Ref<Camera> m_textureARCamera;
    Ref<Camera> m_mainCamera;
    std::shared_ptr<RenderTexture> m_target;
    TargetUpdated m_onTargetUpdated;
};

} // namespace tw
