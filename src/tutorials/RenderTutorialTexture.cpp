/*
 * Drives a second camera that draws the main camera's view into a texture. Create instantiates the
 * template and sets the instance, and EnableRendering then switches the whole object on or off.
 * Switching on copies the lens values once and makes the texture; after that Update copies only
 * the pose. Listeners hear of a switch at its end, when m_target already holds its new value.
 */
#include "tutorials/RenderTutorialTexture.h"

#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneLoader.h"

namespace tw
{

void RenderTutorialTexture::Describe(TypeDescriptor<RenderTutorialTexture>& d)
{
    d.Field("m_textureARCamera", &RenderTutorialTexture::m_textureARCamera);
}

RenderTutorialTexture* RenderTutorialTexture::Create()
{
    if (!World::HasCurrent())
    {
        return nullptr;
    }
    const std::string_view path = SRResources::Templates::TutorialCamera().Path();
    GameObject* root = SceneLoader::Instantiate(World::Current(), path);
    RenderTutorialTexture* texture = root ? root->GetComponent<RenderTutorialTexture>() : nullptr;
    if (!texture)
    {
        Log::Error(Concat(path, ": no RenderTutorialTexture on the template's root; the colour tutorial "
                                "shows no highlight"));
        return nullptr;
    }
    SetInstance(texture);
    return texture;
}

// Deactivating comes last, after the camera is found and the singleton has joined, so the object
// waits idle until EnableRendering(true).
void RenderTutorialTexture::Awake()
{
    m_textureCamera = GetGameObject().GetComponent<Camera>();
    Singleton<RenderTutorialTexture>::Awake();
    GetGameObject().SetActive(false);
}

void RenderTutorialTexture::EnableRendering(bool enable)
{
    if (enable)
    {
        GetGameObject().SetActive(true);
        m_mainCamera = Camera::Main();
        if (const Camera* mainCamera = m_mainCamera.Get())
        {
            CopyCameraValues(*mainCamera);
        }
        // A camera without a texture would draw over the screen.
        if (Camera* camera = m_textureCamera.Get())
        {
            camera->SetEnabled(static_cast<bool>(m_target));
        }
    }
    else
    {
        GetGameObject().SetActive(false);
        m_mainCamera = nullptr;
        m_target.reset();
        if (Camera* camera = m_textureCamera.Get())
        {
            camera->SetTargetTexture(nullptr);
        }
    }
    // Raised on both paths: switching off has emptied m_target by now, so listeners receive an
    // empty pointer and can let go of the old texture.
    m_onTargetUpdated.Raise(m_target);
}

void RenderTutorialTexture::CopyCameraValues(const Camera& mainCamera)
{
    // The size is held at 1 or more per side, so a camera reporting 0 x 720 gives a 1 x 720
    // texture. It is fixed until the next switch-on.
    m_target = std::make_shared<RenderTexture>(std::max(1, mainCamera.PixelWidth()),
                                               std::max(1, mainCamera.PixelHeight()));
    if (Camera* camera = m_textureCamera.Get())
    {
        camera->SetFieldOfView(mainCamera.FieldOfView());
        camera->SetNearClipPlane(mainCamera.NearClipPlane());
        camera->SetFarClipPlane(mainCamera.FarClipPlane());
        // The highlight is the level as the player sees it, background included.
        camera->SetClearFlags(mainCamera.ClearFlags());
        camera->SetBackgroundColor(mainCamera.BackgroundColor());
        camera->SetTargetTexture(m_target);
    }
}

void RenderTutorialTexture::Update()
{
    // Empty while switched off, or when no main camera was found; the pose then stays as it was.
    const Camera* mainCamera = m_mainCamera.Get();
    if (!mainCamera)
    {
        return;
    }
    GetTransform().SetPositionAndRotation(mainCamera->GetTransform().Position(),
                                          mainCamera->GetTransform().Rotation());
}

} // namespace tw
