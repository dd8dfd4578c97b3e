/*
 * Ties a level to the AR session: it reports its position as the level origin once, and Start
 * hangs an AR floor below it. The two steps are independent, so the floor is created even if AR
 * never starts.
 */
#include "ar/SessionOriginSceneMarker.h"

#include "ar/AR.h"
#include "ar/ARComponents.h"
#include "ar/ARSystemManager.h"
#include "ar/HideIfNotRunningAR.h"
#include "ar/VisibilityTracker.h"
#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace tw
{

void SessionOriginSceneMarker::Awake()
{
    m_arConnection =
        ARSystemManager::OnAREnabledChanged.Subscribe([this](bool on) { HandleAREnabledChanged(on); });
    // The subscription reports changes only, so a level loaded while AR is already on needs this
    // direct call.
    HandleAREnabledChanged(AR::Enabled());
    if (!GetGameObject().GetComponent<VisibilityTracker>())
    {
        GetGameObject().AddComponent<VisibilityTracker>();
    }
}

void SessionOriginSceneMarker::HandleAREnabledChanged(bool enabled)
{
    if (!enabled || m_hasBeenAdjusted)
    {
        return;
    }
    ARSystemManager* ar = ARSystemManager::Current();
    if (ARComponents* components = ar ? ar->Components() : nullptr)
    {
        components->SetCurrentLevelOrigin(GetTransform().Position());
        // Set only after the origin was really passed on; without AR components the next enable
        // tries again.
        m_hasBeenAdjusted = true;
    }
}

void SessionOriginSceneMarker::Start()
{
    const std::string_view path = SRResources::AR::ARFloor().Path();
    GameObject* floor = SceneLoader::Instantiate(GetGameObject().GetWorld(), path, &GetTransform());
    if (!floor)
    {
        Log::Error(Concat(path, ": no AR floor under the level"));
        return;
    }
    floor->SetName(FLOOR_NAME);
    m_floor = floor;
    if (GameObject* custom = m_customFloor.Get())
    {
        // Without this component on the floor, the custom floor is left as it is.
        HideIfNotRunningAR* hide = floor->GetComponentInChildren<HideIfNotRunningAR>(true);
        if (hide)
        {
            if (GameObject* own = hide->ShadowPlane())
            {
                // The template's own plane goes first, so the floor does not end up with two.
                Object::Destroy(own);
            }
            hide->SetShadowPlane(custom);
        }
    }
    Transform& t = floor->GetTransform();
    // Lowered in world space: a floor that lands at y = 2 ends at 0.95.
    t.SetPosition(t.Position() - Vector3(0.0f, FLOOR_DROP, 0.0f));
}

} // namespace tw
