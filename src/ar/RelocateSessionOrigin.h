#pragma once

#include "ar/ARRaycaster.h"
#include "ar/ARSetupPanGestureRecognizer.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>

namespace tw
{

class ARRaycaster;
class GameObject;

// The placement drag (on the relocator object, active only during setup): while enabled, a
// one-finger drag moves the content over the floor, keeping the screen offset it had from the
// finger when the drag began.
class RelocateSessionOrigin : public Component
{
public:
    GameObject* Content() const { return m_Content.Get(); }
    ARSetupPanGestureRecognizer* PanGesture() const { return m_panGesture.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeDescriptor<RelocateSessionOrigin>& d)
    {
        d.Field("m_Content", &RelocateSessionOrigin::m_Content);
    }

private:
    void OnPanGestureStateChanged(GestureRecognizer& gesture);

    Ref<GameObject> m_Content;
    Ref<ARRaycaster> m_rayCaster;
    std::unique_ptr<ARSetupPanGestureRecognizer> m_panGesture;
    Vector3 m_panContentOffset;
};

} // namespace tw
