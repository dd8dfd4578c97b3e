/*
 * Turns a drag on the screen into a new reference location for the AR content. The gesture's
 * callback records the offset between finger and content once, when the drag begins, and Update
 * applies it each frame while the drag goes on. The recognizer lives only from OnEnable to
 * OnDisable.
 */
#include "ar/RelocateSessionOrigin.h"

#include "ar/ARComponents.h"
#include "ar/ARRaycaster.h"
#include "ar/ARSystemManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/GestureDispatcher.h"
#include "platform/render/Camera.h"

namespace tw
{

void RelocateSessionOrigin::Awake()
{
    m_rayCaster = GetGameObject().GetComponent<ARRaycaster>();
}

void RelocateSessionOrigin::OnEnable()
{
    m_panGesture = std::make_unique<ARSetupPanGestureRecognizer>(m_rayCaster.Get());
    m_panGesture->MinimumNumberOfTouchesToTrack = 1;
    m_panGesture->StateUpdated = [this](GestureRecognizer& gesture)
    {
        OnPanGestureStateChanged(gesture);
    };
    GestureDispatcher::Current().AddGesture(*m_panGesture);
}

void RelocateSessionOrigin::OnDisable()
{
    if (m_panGesture)
    {
        // Unhooked and removed before it is destroyed, as the dispatcher was given a reference to
        // this very object.
        m_panGesture->StateUpdated = nullptr;
        GestureDispatcher::Current().RemoveGesture(*m_panGesture);
        m_panGesture.reset();
    }
}

void RelocateSessionOrigin::OnPanGestureStateChanged(GestureRecognizer& gesture)
{
    const GameObject* content = m_Content.Get();
    const Camera* camera = Camera::Main();
    // Only the start of the drag sets the offset; measuring it again later would cancel the
    // finger's movement.
    if (gesture.State() != GestureRecognizerState::Began || !content || !camera)
    {
        return;
    }
    const Vector3 projected = camera->WorldToScreenPoint(content->GetTransform().Position());
    // Content at (500, 300) with the finger at (450, 280) gives (50, 20). The z is no offset but
    // the content's projected depth.
    m_panContentOffset = {projected.x - gesture.FocusX(), projected.y - gesture.FocusY(), projected.z};
}

void RelocateSessionOrigin::Update()
{
    const ARSystemManager* ar = ARSystemManager::Current();
    ARComponents* components = ar ? ar->Components() : nullptr;
    GameObject* content = m_Content.Get();
    ARRaycaster* raycaster = m_rayCaster.Get();
    if (!components || !components->HasValidLocation() || !m_panGesture || !content || !raycaster ||
        m_panGesture->State() != GestureRecognizerState::Executing)
    {
        return;
    }
    // With the offset (50, 20), a finger at (600, 400) casts through (650, 420), so the content
    // does not jump to the fingertip.
    const Vector3 point(m_panGesture->FocusX() + m_panContentOffset.x,
                        m_panGesture->FocusY() + m_panContentOffset.y, m_panContentOffset.z);
    raycaster->RayCast(point, [components, content](const Vector3& hit)
                       { components->SetReferenceLocation(content->GetTransform(), hit, true); });
}

} // namespace tw
