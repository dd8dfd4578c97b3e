/*
 * Builds the AR object from its template and turns placement requests into calls on the session
 * origin. Scale, turn and position are applied through that origin, on its transform or with
 * MakeContentAppearAt, so that the reference transform shows at the wanted spot in the room. Awake
 * looks the origin up; while there is none, values that have a field are just stored.
 */
#include "ar/ARComponents.h"

#include "ar/ARSetupController.h"
#include "ar/ARSetupData.h"
#include "platform/ar/ARSessionOrigin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneLoader.h"

namespace tw
{

void ARComponents::Describe(TypeDescriptor<ARComponents>& d)
{
    d.Field("m_imageCamera", &ARComponents::m_imageCamera);
    d.Field("m_renderToTextureCamera", &ARComponents::m_renderToTextureCamera);
}

ARComponents* ARComponents::CreateARComponents(const ARSetupData& setupData, World& world)
{
    const ObjectTemplate* objectTemplate = setupData.ARComponents().Get();
    GameObject* root = objectTemplate ? SceneLoader::Instantiate(world, *objectTemplate) : nullptr;
    ARComponents* components = root ? root->GetComponent<ARComponents>() : nullptr;
    // One check covers three failures: no template, nothing instantiated, or a root without the
    // component. In the last case the object already exists in the world, so it is destroyed
    // rather than left behind unused.
    if (!components)
    {
        Log::Error(Concat(setupData.AssetPath(), ": the AR components template '",
                          setupData.ARComponents().Path(), "' has no ARComponents on its root"));
        if (root)
        {
            Object::Destroy(root);
        }
    }
    return components;
}

void ARComponents::Awake()
{
    m_sessionOrigin = GetGameObject().GetComponentInChildren<ARSessionOrigin>(true);
    m_setupController = GetGameObject().GetComponentInChildren<ARSetupController>(true);
    if (Camera* camera = m_renderToTextureCamera.Get())
    {
        camera->SetEnabled(false);
    }
}

void ARComponents::OnDestroy()
{
    m_hasValidLocationChanged.Clear();
}

ARSessionOrigin* ARComponents::SessionOrigin() const
{
    return m_sessionOrigin.Get();
}

// Only swaps the reference: a stored scale, turn or placement is not applied to the new origin
// until its own setter runs again.
void ARComponents::SetSessionOrigin(ARSessionOrigin* origin)
{
    m_sessionOrigin = origin;
}

ARSetupController* ARComponents::SetupController() const
{
    return m_setupController.Get();
}

Transform* ARComponents::ReferenceTransform() const
{
    GameObject* object = m_referenceTransform.Get();
    return object ? &object->GetTransform() : nullptr;
}

void ARComponents::SetScale(float scale)
{
    m_scale = scale;
    if (ARSessionOrigin* origin = SessionOrigin())
    {
        origin->GetTransform().SetLocalScale({scale, scale, scale});
        // The origin scales about itself: put the placed content back on its spot in the room.
        if (Transform* reference = ReferenceTransform())
        {
            origin->MakeContentAppearAt(*reference, m_referenceLocation);
        }
    }
}

void ARComponents::SetRotationY(float degrees)
{
    // A turn given before the first placement is only stored, since SetReferenceLocation passes on
    // a position and no rotation.
    m_rotationY = degrees;
    Transform* reference = ReferenceTransform();
    ARSessionOrigin* origin = SessionOrigin();
    if (reference && origin)
    {
        // The two factors cancel out apart from rounding: 90 becomes about 1.5708 and then 90
        // again, so AngleAxis gets degrees.
        origin->MakeContentAppearAt(
            *reference, Quaternion::AngleAxis(m_rotationY * DEG_TO_RAD * Mathf::RAD_TO_DEG, Vector3::Up()));
    }
}

void ARComponents::SetReferenceLocation(Transform& referenceTransform, const Vector3& position,
                                        bool isValidLocation)
{
    m_referenceTransform = &referenceTransform.GetGameObject();
    m_referenceLocation = position;
    if (ARSessionOrigin* origin = SessionOrigin())
    {
        origin->MakeContentAppearAt(referenceTransform, position);
    }
    // Raised on every call, even when the validity is unchanged. Handlers already see the new
    // reference location but still the old HasValidLocation(): on a first valid placement they get
    // true while it reads false.
    m_hasValidLocationChanged.Raise(isValidLocation);
    m_hasValidLocation = isValidLocation;
}

void ARComponents::SetCurrentLevelOrigin(const Vector3& origin)
{
    if (ARSessionOrigin* sessionOrigin = SessionOrigin())
    {
        sessionOrigin->GetTransform().SetPosition(origin);
    }
}

} // namespace tw
