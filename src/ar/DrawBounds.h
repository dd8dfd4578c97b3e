#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <optional>

namespace tw
{

class BoxCollider;
class GameObject;
class Material;
class MeshRenderer;

// A debug outline: while enabled, a wire box in BoundsColor around the world bounds of the mesh
// renderer on this object; without one, around its box collider (centred at the collider's
// centre plus the object's position, as large as the collider's world bounds); without either,
// around bounds given with SetBounds (the visibility tracker's level box). The box is a separate
// object named OUTLINE_NAME on the default layer, rebuilt only when the bounds change, and goes
// when the component does. A debug aid: building the box allocates.
class DrawBounds : public Component
{
public:
    static constexpr const char* OUTLINE_NAME = "BoundsOutline";

    const Color& BoundsColor() const { return m_boundsColor; }
    void SetBoundsColor(const Color& color);
    // Bounds to outline when the object has neither a mesh renderer nor a box collider.
    void SetBounds(const Bounds& bounds) { m_givenBounds = bounds; }
    // What the outline shows this frame; nothing when there is nothing to outline.
    std::optional<Bounds> CurrentBounds() const;
    GameObject* Outline() const { return m_outline.Get(); }

    // The world-space box around a mesh renderer's mesh (its bounds' corners transformed).
    static std::optional<Bounds> RendererWorldBounds(const MeshRenderer& renderer);

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<DrawBounds>& d)
    {
        d.Field("m_boundsColor", &DrawBounds::m_boundsColor);
    }

private:
    void Rebuild(const Bounds& bounds);

    Ref<BoxCollider> m_collider;
    Ref<MeshRenderer> m_renderer;
    Color m_boundsColor{0.0f, 1.0f, 0.0f, 1.0f};
    std::optional<Bounds> m_givenBounds;
    Ref<GameObject> m_outline;
    std::shared_ptr<Material> m_material;
    std::optional<Bounds> m_drawn;
};

} // namespace tw
