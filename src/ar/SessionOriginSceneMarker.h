#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class GameObject;

// The level's origin for AR mode (one per level scene): where the placement marker stands for
// the level. At the first AR start it moves the session origin there; on its first frame it puts
// the AR floor (the "AR/ARFloor" template, named "ARFloorPlane") under the level, FLOOR_DROP lower,
// which shows its shadow plane only in AR mode; a level's own custom floor takes the shadow
// plane's place. It also carries the level's VisibilityTracker.
class SessionOriginSceneMarker : public Component
{
public:
    static constexpr float FLOOR_DROP = 1.05f;
    static constexpr const char* FLOOR_NAME = "ARFloorPlane";

    bool HasBeenAdjusted() const { return m_hasBeenAdjusted; }
    GameObject* Floor() const { return m_floor.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override { m_arConnection.Disconnect(); }

    static void Describe(TypeDescriptor<SessionOriginSceneMarker>& d)
    {
        d.Field("m_customFloor", &SessionOriginSceneMarker::m_customFloor);
    }

private:
    void HandleAREnabledChanged(bool enabled);

    bool m_hasBeenAdjusted = false;
    Ref<GameObject> m_customFloor;
    Ref<GameObject> m_floor;
    ScopedConnection m_arConnection;
};

} // namespace tw
