#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/AssetRef.h"

#include <vector>

namespace tw
{

class Material;
class MeshRenderer;

// Shared by the goal lights and the charge rows: shows `material` on a light mesh. Only a change
// is passed to the renderer (assigning is not free, and rows are drawn every frame); a missing
// renderer or material is skipped.
void ShowLightMaterial(MeshRenderer* light, const AssetRef<Material>& material);
// Lights 0 to litCount - 1 show `on`, the rest `off`.
void ShowLitCount(const std::vector<Ref<MeshRenderer>>& lights, int litCount, const AssetRef<Material>& on,
                  const AssetRef<Material>& off);

} // namespace tw

namespace tw
{

// One frame of a charge row: `chargeLeft` (0 to 1) drains by deltaTime / timeToUseCharge when it
// was used, else refills by deltaTime / timeToChargeUp; the result is clamped to [0, 1]. A time of
// 0 or less empties (or fills) at once.
float AdvanceCharge(float chargeLeft, bool used, float deltaTime, float timeToUseCharge,
                    float timeToChargeUp);
// How many of `lightCount` lights show a charge: the whole part of lightCount x chargeLeft.
int LitLightsForCharge(int lightCount, float chargeLeft);

} // namespace tw
