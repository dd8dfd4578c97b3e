#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/ResourceEntry.h"
#include "platform/scene/TypeRegistry.h"

#include <span>

namespace tw
{

class BoxCollider;
class CustomInteractiveElementColourChange;
class InteractiveElementController;
class Mesh;
class Transform;

// Base of every part of a level the player operates: a behaviour tied to one of the two controls,
// RED or BLUE. The controller (InteractiveElementController) calls OnControllingButtonPressed and
// OnControllingButtonReleased on every registered element of the colour whose control changed;
// touching an element's clickable child switches its colour.
//
// Lifecycle, for kinds that derive from it:
// - Awake: takes m_resetElementType from m_elementType and finds the optional
//   CustomInteractiveElementColourChange on the same object. A kind that overrides Awake calls
//   InteractiveElement::Awake() first.
// - Start (first frame): applies the element's colour (what the editor would have saved with the
//   level), registers with InteractiveElementController::Instance() and calls
//   CreateClickableChild(). A kind that overrides Start calls InteractiveElement::Start() first.
//   Overrides of OnElementTypeChanged and CreateClickableChild therefore run after the kind's
//   own Awake.
// - OnDestroy: unregisters. A kind that overrides OnDestroy calls InteractiveElement::OnDestroy().
//
// Press and release overrides call the base first (it sets m_activated and recolours when
// m_useActivatedMaterial), unless the kind deliberately leaves its activated state alone.
class InteractiveElement : public Component
{
public:
    enum class InteractiveElementType
    {
        Blue = 0,
        Red = 1,
        NumTypes = 2,
    };
    // For rotation and slider components: Press toggles the direction on every press (a release
    // does nothing); Hold moves towards the target while held and back when released.
    enum class InteractionType
    {
        Press = 0,
        Hold = 1,
    };

    // Growth of the clickable box over the mesh bounds, and its smallest extent in world units.
    static constexpr float CLICKABLE_SCALE = 1.25f;
    static constexpr float MIN_CLICKABLE_DIMENSION = 1.5f;

    InteractiveElementType ElementType() const { return m_elementType; }
    // Stores the colour and re-applies it (OnElementTypeChanged).
    void SetElementType(InteractiveElementType type);
    bool Activated() const { return m_activated; }
    // Stores the flag and recolours when the element shows an activated look.
    void SetActivated(bool activated);
    bool UseActivatedMaterial() const { return m_useActivatedMaterial; }
    // The colour the element had when it was created; level resets return to it.
    InteractiveElementType InitialElementType() const { return m_resetElementType; }
    InteractiveElementController* Controller() const;

    // Blue becomes Red, anything else becomes Blue; then recolours.
    void ToggleElementType();
    // Back to the colour of creation; then recolours.
    void ResetElementType();

    // The sound-group templates the kind plays (catalogue entries of
    // Templates/Audio/SoundGroups); the level audio creates them when the level starts. The span
    // points at static storage.
    virtual std::span<const ResourceEntry> AudioResources() const = 0;
    // Applies the material of the current colour (the active variant while activated, when
    // m_useActivatedMaterial) to the element's own renderer, or to the renderers its
    // CustomInteractiveElementColourChange lists.
    virtual void OnElementTypeChanged();
    virtual void OnControllingButtonPressed();
    virtual void OnControllingButtonReleased();
    // Level reset: kinds that move snap back to their starting pose. The base does nothing.
    virtual void OnForceReset() {}
    // Builds the collider(s) a touch hits to switch the element's colour. The base builds one box
    // around the element's own mesh.
    virtual void CreateClickableChild();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<InteractiveElement>& d);

protected:
    // One clickable child of this element's object with the given local pose.
    GameObject* CreateClickableChild(const Mesh* sourceMesh, const Vector3& pos, const Quaternion& rot,
                                     const Vector3& scale);
    // The same, with the local pose of `t`.
    GameObject* CreateClickableChild(const Mesh* sourceMesh, const Transform& t);
    // A child of `parent` named "<element name> ClickCollider" on the Clickable layer, with a
    // trigger box fitted to the mesh (grown by CLICKABLE_SCALE, at least MIN_CLICKABLE_DIMENSION
    // thick in world units) and a ClickableElement pointing back here. A null or empty mesh keeps
    // the unit box before growing.
    GameObject* CreateClickable(const Mesh* sourceMesh, Transform& parent, const Vector3& pos,
                                const Quaternion& rot, const Vector3& scale);
    // The activated look is shown: m_useActivatedMaterial and m_activated.
    bool ShowsActivatedLook() const { return m_useActivatedMaterial && m_activated; }

    InteractiveElementType m_elementType = InteractiveElementType::Blue;
    bool m_useActivatedMaterial = false;
    Ref<InteractiveElementController> m_controller;
    Ref<CustomInteractiveElementColourChange> m_renderersToColour;
    InteractiveElementType m_resetElementType = InteractiveElementType::Blue;
    bool m_activated = false;

private:
    static void EnsureMinColliderDimension(BoxCollider& collider, float minSize, const Vector3& scale);
};

using InteractiveElementType = InteractiveElement::InteractiveElementType;
using InteractionType = InteractiveElement::InteractionType;

} // namespace tw
