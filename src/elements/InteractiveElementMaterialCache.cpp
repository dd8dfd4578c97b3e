/*
 * Gives renderers one of four shared materials, chosen by colour and activated state.
 * ApplyMaterial asks GetMaterial, which passes the matching static slot by reference to
 * LoadMaterial; that fills the slot if it is empty and returns it. Because the materials are
 * shared, RefreshHighContrast needs to change only the loaded slots for the renderers using them
 * to follow. The first load also subscribes to the accessibility settings, so nothing has to be
 * set up beforehand.
 */
#include "elements/InteractiveElementMaterialCache.h"

#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/AssetDatabase.h"
#include "ui/AccessibilitySettings.h"

namespace tw
{

std::shared_ptr<Material> InteractiveElementMaterialCache::s_blue;
std::shared_ptr<Material> InteractiveElementMaterialCache::s_blueActivated;
std::shared_ptr<Material> InteractiveElementMaterialCache::s_red;
std::shared_ptr<Material> InteractiveElementMaterialCache::s_redActivated;

namespace
{
// The high-contrast cue: a near-white rim inside the silhouette and a near-black outline outside
// it, so one of the two stands out whether the element is seen against light or dark.
constexpr Color HIGH_CONTRAST_RIM{0.96f, 0.97f, 1.0f, 1.0f};
constexpr Color HIGH_CONTRAST_OUTLINE{0.04f, 0.05f, 0.09f, 1.0f};
// Written to both rim and outline when the switch is off, so a material that carried the cue loses
// it.
constexpr Color NONE{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void InteractiveElementMaterialCache::RefreshHighContrast()
{
    const bool on = AccessibilitySettings::HighContrast();
    // Goes over pointers to the slots, so no shared pointer is copied. Empty slots are skipped;
    // they receive the current setting when they load.
    for (const std::shared_ptr<Material>* material : {&s_blue, &s_blueActivated, &s_red, &s_redActivated})
    {
        if (*material)
        {
            (*material)->SetRim(on ? HIGH_CONTRAST_RIM : NONE);
            (*material)->SetOutline(on ? HIGH_CONTRAST_OUTLINE : NONE);
        }
    }
}

const std::shared_ptr<Material>& InteractiveElementMaterialCache::GetMaterial(InteractiveElementType type,
                                                                              bool activated)
{
    using Materials = SRResources::Materials;
    // The result is returned by reference, so the null pointer for other types needs static
    // storage to outlive the call.
    static const std::shared_ptr<Material> s_none;
    switch (type)
    {
    case InteractiveElementType::Red:
        return activated ? LoadMaterial(s_redActivated, Materials::RedInteractiveActive().Path())
                         : LoadMaterial(s_red, Materials::RedInteractive().Path());
    case InteractiveElementType::Blue:
        return activated ? LoadMaterial(s_blueActivated, Materials::BlueInteractiveActive().Path())
                         : LoadMaterial(s_blue, Materials::BlueInteractive().Path());
    default:
        return s_none;
    }
}

void InteractiveElementMaterialCache::ApplyMaterial(GameObject& obj, InteractiveElementType elementType,
                                                    bool includeChildren, bool activated)
{
    const std::shared_ptr<Material>& material = GetMaterial(elementType, activated);
    if (includeChildren)
    {
        ApplyToHierarchy(obj, material);
    }
    else if (MeshRenderer* renderer = obj.GetComponent<MeshRenderer>())
    {
        renderer->SetSharedMaterial(material);
    }
}

void InteractiveElementMaterialCache::ApplyToHierarchy(GameObject& obj,
                                                       const std::shared_ptr<Material>& material)
{
    // Walks the transforms instead of collecting renderers, so recolouring a hierarchy allocates
    // no list.
    for (const auto& component : obj.Components())
    {
        // A renderer already being destroyed may still be among the components, so it is left
        // alone.
        if (auto* renderer = dynamic_cast<MeshRenderer*>(component.get());
            renderer && !renderer->IsDestroying())
        {
            renderer->SetSharedMaterial(material);
        }
    }
    // Each child repeats the same steps for its own children, so the whole tree below is reached,
    // with a call depth equal to that of the hierarchy.
    for (Transform* child : obj.GetTransform().Children())
    {
        ApplyToHierarchy(child->GetGameObject(), material);
    }
}

void InteractiveElementMaterialCache::Clear()
{
    // Gives up only the cache's own references. RefreshHighContrast no longer reaches materials
    // handed out earlier, and the next request loads into the empty slot again.
    s_blue.reset();
    s_blueActivated.reset();
    s_red.reset();
    s_redActivated.reset();
}

const std::shared_ptr<Material>&
InteractiveElementMaterialCache::LoadMaterial(std::shared_ptr<Material>& material, std::string_view path)
{
    // A filled slot skips all of this. The static connection inside is created on the first pass
    // only, so the four slots share one subscription.
    if (!material)
    {
        material = AssetDatabase::Instance().Load<Material>(path);
        // The switch reaches the materials already in use at once.
        static ScopedConnection s_highContrast =
            AccessibilitySettings::OnChanged().Subscribe([] { RefreshHighContrast(); });
        // A newly loaded material does not yet reflect the player's setting, so it is applied here
        // without waiting for a change. Slots loaded earlier just receive the same values again.
        RefreshHighContrast();
    }
    return material;
}

} // namespace tw
