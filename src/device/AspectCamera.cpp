/*
 * Chooses between two cameras by the shape of the screen when the component awakes.
 */
#include "device/AspectCamera.h"

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"

namespace tw
{

bool AspectCamera::ShouldUseiPadCamera()
{
    // The casts matter: 1024 by 768 gives 1.33, where integer division would give 1.
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    return aspect <= IPAD_CAMERA_MAX_ASPECT;
}

void AspectCamera::Awake()
{
    const bool useIPad = ShouldUseiPadCamera();
    if (Camera* iPad = m_iPadCamera.Get())
    {
        iPad->GetGameObject().SetActive(useIPad);
    }
    if (Camera* own = GetGameObject().GetComponent<Camera>())
    {
        own->GetGameObject().SetActive(!useIPad);
    }
}

} // namespace tw
