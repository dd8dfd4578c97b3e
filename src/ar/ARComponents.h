#pragma once

#include "platform/ar/ARSessionOrigin.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class ARSessionOrigin;
class ARSetupController;
class ARSetupData;
class GameObject;
class Transform;
class World;

// The root behaviour of the AR components object (made from the setup data's template at the
// first session start, then kept for the run): the session origin with the AR camera, the setup
// controller, the placement state, and the scale and turn of the level in the real world.
class ARComponents : public Component
{
public:
    static constexpr float DEG_TO_RAD = 0.017453292f;

    // Instantiates the setup data's template; null (logged) when it has no ARComponents.
    static ARComponents* CreateARComponents(const ARSetupData& setupData, World& world);

    ARSessionOrigin* SessionOrigin() const;
    void SetSessionOrigin(ARSessionOrigin* origin);
    ARSetupController* SetupController() const;
    Camera* ImageCamera() const { return m_imageCamera.Get(); }
    Camera* RenderToTextureCamera() const { return m_renderToTextureCamera.Get(); }

    bool HasValidLocation() const { return m_hasValidLocation; }
    // Raised by SetReferenceLocation with the new validity, before HasValidLocation changes.
    // Cleared when the object is destroyed.
    Event<void(bool)>& HasValidLocationChanged() { return m_hasValidLocationChanged; }
    const Vector3& ReferenceLocation() const { return m_referenceLocation; }
    Transform* ReferenceTransform() const;

    float Scale() const { return m_scale; }
    // Stores the scale and gives the session origin that uniform scale: the larger, the smaller
    // the level shows in the real world.
    void SetScale(float scale);
    float RotationY() const { return m_rotationY; }
    // Stores the turn and, once a reference transform exists, shows it with that turn (degrees
    // about the vertical) in the real world.
    void SetRotationY(float degrees);
    // Shows `referenceTransform` at the session-space `position`, tells the subscribers of
    // HasValidLocationChanged and then stores `isValidLocation`.
    void SetReferenceLocation(Transform& referenceTransform, const Vector3& position, bool isValidLocation);
    // Puts the session origin at the world position `origin`.
    void SetCurrentLevelOrigin(const Vector3& origin);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<ARComponents>& d);

private:
    Ref<ARSessionOrigin> m_sessionOrigin;
    Ref<ARSetupController> m_setupController;
    Ref<Camera> m_imageCamera;
    Ref<Camera> m_renderToTextureCamera;
    bool m_hasValidLocation = false;
    Event<void(bool)> m_hasValidLocationChanged;
    Ref<GameObject> m_referenceTransform;
    Vector3 m_referenceLocation;
    float m_scale = 1.0f;
    float m_rotationY = 0.0f;
};

} // namespace tw
