#pragma once

#include "elements/InteractiveElement.h"

#include <memory>
#include <string_view>

namespace tw
{

class GameObject;
class Material;

// The four red/blue materials every element shares: "Materials/BlueInteractive",
// "Materials/BlueInteractiveActive", "Materials/RedInteractive" and
// "Materials/RedInteractiveActive". Each is loaded through the asset database on first use and
// kept for the rest of the process; a path that does not load leaves its slot empty and is tried
// again on the next request. Renderers get the material as their shared material, so recolouring
// copies nothing. Main thread only.
class InteractiveElementMaterialCache
{
public:
    // Red gives the red or red-active material, Blue the blue or blue-active one; any other type
    // (or a material that does not load) gives null.
    static const std::shared_ptr<Material>& GetMaterial(InteractiveElementType type, bool activated);
    // The mesh renderer on `obj` (and, with `includeChildren`, every one below it, inactive ones
    // too) gets GetMaterial(elementType, activated) as its shared material, null included. Objects
    // without a renderer are skipped.
    static void ApplyMaterial(GameObject& obj, InteractiveElementType elementType, bool includeChildren,
                              bool activated);
    // The player's high-contrast switch (AccessibilitySettings): on, the four materials brighten
    // every element's silhouette from inside (Material::Rim) and ask the renderer for a dark
    // outline a few pixels wide round it (Material::Outline), beside their stripes and dots; off,
    // neither. Runs when a material loads and whenever the switch changes.
    static void RefreshHighContrast();
    // Forgets the cached materials (tests that swap the asset roots).
    static void Clear();

private:
    static const std::shared_ptr<Material>& LoadMaterial(std::shared_ptr<Material>& material,
                                                         std::string_view path);
    static void ApplyToHierarchy(GameObject& obj, const std::shared_ptr<Material>& material);

    static std::shared_ptr<Material> s_blue;
    static std::shared_ptr<Material> s_blueActivated;
    static std::shared_ptr<Material> s_red;
    static std::shared_ptr<Material> s_redActivated;
};

} // namespace tw
