/*
 * Keeps a level element's colour, material and touch collider in step with the player's two
 * controls. A change of colour or activation stores its field first and then goes through the
 * virtual OnElementTypeChanged, which reads the fields back and hands the matching shared material
 * to the renderers. Awake has to run before Start, because it records the colour to return to and
 * finds the renderer list that the first recolour uses. Start then joins the controller's list and
 * builds a child object whose trigger box leads a touch ray back to this element; OnDestroy leaves
 * the list again.
 */
#include "elements/InteractiveElement.h"

#include "elements/ClickableElement.h"
#include "elements/CustomInteractiveElementColourChange.h"
#include "elements/InteractiveElementController.h"
#include "elements/InteractiveElementMaterialCache.h"
#include "game/SRLayers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "util/MeshExtension.h"

#include <cmath>

namespace tw
{

InteractiveElementController* InteractiveElement::Controller() const
{
    return m_controller.Get();
}

void InteractiveElement::SetElementType(InteractiveElementType type)
{
    m_elementType = type;
    OnElementTypeChanged();
}

void InteractiveElement::SetActivated(bool activated)
{
    m_activated = activated;
    // Without an activated material the look does not depend on the flag, so the recolour is
    // skipped and only the stored state changes.
    if (m_useActivatedMaterial)
    {
        OnElementTypeChanged();
    }
}

void InteractiveElement::ToggleElementType()
{
    m_elementType = m_elementType == InteractiveElementType::Blue ? InteractiveElementType::Red
                                                                  : InteractiveElementType::Blue;
    OnElementTypeChanged();
}

void InteractiveElement::ResetElementType()
{
    m_elementType = m_resetElementType;
    OnElementTypeChanged();
}

void InteractiveElement::OnElementTypeChanged()
{
    const bool activatedLook = ShowsActivatedLook();
    CustomInteractiveElementColourChange* custom = m_renderersToColour.Get();
    if (custom == nullptr)
    {
        // The false limits the change to the renderer on this very object; renderers on child
        // objects keep their materials.
        InteractiveElementMaterialCache::ApplyMaterial(GetGameObject(), m_elementType, false, activatedLook);
        return;
    }
    for (const Ref<MeshRenderer>& renderer : custom->RenderersToColour())
    {
        // A listed renderer that no longer exists reads as null and is passed over, so the rest of
        // the list is still coloured.
        if (MeshRenderer* r = renderer.Get())
        {
            InteractiveElementMaterialCache::ApplyMaterial(r->GetGameObject(), m_elementType, false,
                                                           activatedLook);
        }
    }
}

void InteractiveElement::OnControllingButtonPressed()
{
    SetActivated(true);
}

void InteractiveElement::OnControllingButtonReleased()
{
    SetActivated(false);
}

void InteractiveElement::CreateClickableChild()
{
    // Static level geometry draws through a combined mesh; its own shape stays on its mesh collider.
    const Mesh* mesh = nullptr;
    if (GetGameObject().IsStatic())
    {
        const MeshCollider* collider = GetGameObject().GetComponent<MeshCollider>();
        mesh = collider != nullptr ? collider->SharedMesh() : nullptr;
    }
    else
    {
        const MeshFilter* filter = GetGameObject().GetComponent<MeshFilter>();
        mesh = filter != nullptr ? filter->GetMesh() : nullptr;
    }
    // The zero position, identity rotation and unit scale lay the box exactly over the element in
    // its own local space, so it follows when the element moves.
    CreateClickableChild(mesh, Vector3::Zero(), Quaternion::Identity(), Vector3::One());
}

void InteractiveElement::Awake()
{
    // Later toggles change m_elementType alone, so this copy stays the colour that
    // ResetElementType goes back to.
    m_resetElementType = m_elementType;
    m_renderersToColour = GetGameObject().GetComponent<CustomInteractiveElementColourChange>();
}

void InteractiveElement::Start()
{
    OnElementTypeChanged();
    m_controller = InteractiveElementController::Instance();
    // A missing controller is logged but does not stop the start: the clickable child is still
    // built below.
    if (InteractiveElementController* controller = m_controller.Get())
    {
        controller->Register(*this);
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(),
                          ": no InteractiveElementController; RED and BLUE do not reach it"));
    }
    CreateClickableChild();
}

void InteractiveElement::OnDestroy()
{
    // The controller may be gone before its elements; the reference then reads null and there is
    // no list to leave.
    if (InteractiveElementController* controller = m_controller.Get())
    {
        controller->UnRegister(*this);
    }
}

GameObject* InteractiveElement::CreateClickableChild(const Mesh* sourceMesh, const Vector3& pos,
                                                     const Quaternion& rot, const Vector3& scale)
{
    return CreateClickable(sourceMesh, GetTransform(), pos, rot, scale);
}

GameObject* InteractiveElement::CreateClickableChild(const Mesh* sourceMesh, const Transform& t)
{
    return CreateClickable(sourceMesh, GetTransform(), t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

GameObject* InteractiveElement::CreateClickable(const Mesh* sourceMesh, Transform& parent, const Vector3& pos,
                                                const Quaternion& rot, const Vector3& scale)
{
    GameObject* child =
        GetGameObject().GetWorld().CreateObject(Concat(GetGameObject().Name(), " ClickCollider"));
    // Built inactive so the collider enters the physics world once, already a trigger of its
    // final size: a solid box joining a moving body, even for a moment, would disturb it.
    child->SetActive(false);
    // The parent and the local scale are set before the box is sized, because LossyScale further
    // down combines both.
    Transform& t = child->GetTransform();
    t.SetParent(&parent, false);
    t.SetLocalPosition(pos);
    t.SetLocalRotation(rot);
    t.SetLocalScale(scale);
    child->SetLayer(SRLayers::Clickable().Number());

    auto* box = child->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    if (sourceMesh != nullptr)
    {
        MeshExtension::ConfigureBoxColliderToContain(*sourceMesh, *box);
    }
    // Growing comes before the minimum. At scale 1, a mesh extent of 2 becomes 2.5 and stays,
    // while 0.4 becomes 0.5 and is then raised to 1.5.
    box->SetSize(box->Size() * CLICKABLE_SCALE);
    EnsureMinColliderDimension(*box, MIN_CLICKABLE_DIMENSION, t.LossyScale());
    // This link is what a touch follows: from the hit collider to its object, to the
    // ClickableElement, to the element.
    child->AddComponent<ClickableElement>()->SetElement(this);
    child->SetActive(true);
    return child;
}

void InteractiveElement::EnsureMinColliderDimension(BoxCollider& collider, float minSize,
                                                    const Vector3& scale)
{
    Vector3 size = collider.Size();
    for (int axis = 0; axis < 3; ++axis)
    {
        // Mirrored objects count by the size of their scale; a zero scale cannot be made thick.
        const float s = std::fabs(scale[axis]);
        // Compares in world units but stores in local ones. A size of 0.5 at scale -2 is 1.0 in
        // the world, below 1.5, so it becomes 1.5 / 2 = 0.75; a size of 1 at the same scale
        // already spans 2.0 and is kept.
        if (minSize > s * size[axis] && s > 0.0f)
        {
            size[axis] = minSize / s;
        }
    }
    collider.SetSize(size);
}

// Only the colour and the choice of look are described; the reset colour, the references and the
// activated flag are filled in while the element runs.
void InteractiveElement::Describe(TypeDescriptor<InteractiveElement>& d)
{
    d.Field("m_elementType", &InteractiveElement::m_elementType);
    d.Field("m_useActivatedMaterial", &InteractiveElement::m_useActivatedMaterial);
}

} // namespace tw
