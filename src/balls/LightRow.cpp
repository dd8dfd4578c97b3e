/*
 * Does the charge arithmetic and the material switching for rows of lights, keeping no state
 * between calls.
 */
#include "balls/LightRow.h"

#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void ShowLightMaterial(MeshRenderer* light, const AssetRef<Material>& material)
{
    if (light != nullptr && material && light->SharedMaterial() != material.Get())
    {
        light->SetSharedMaterial(material.Shared());
    }
}

void ShowLitCount(const std::vector<Ref<MeshRenderer>>& lights, int litCount, const AssetRef<Material>& on,
                  const AssetRef<Material>& off)
{
    for (size_t i = 0; i < lights.size(); ++i)
    {
        ShowLightMaterial(lights[i].Get(), static_cast<int>(i) < litCount ? on : off);
    }
}

} // namespace tw

namespace tw
{

float AdvanceCharge(float chargeLeft, bool used, float deltaTime, float timeToUseCharge, float timeToChargeUp)
{
    const float time = used ? timeToUseCharge : timeToChargeUp;
    // Tested before the division below, which a time of zero would break.
    if (time <= 0.0f)
    {
        return used ? 0.0f : 1.0f;
    }
    // With a use time of 3 seconds and a frame of 0.3 seconds, a used charge of 0.5 drops by 0.1
    // to 0.4.
    const float change = deltaTime / time;
    return std::clamp(used ? chargeLeft - change : chargeLeft + change, 0.0f, 1.0f);
}

int LitLightsForCharge(int lightCount, float chargeLeft)
{
    // Five lights at 0.99 give 4.95 and show 4, so the last light needs exactly 1.0, which the
    // clamp in AdvanceCharge lets a refill reach.
    return static_cast<int>(std::floor(static_cast<float>(lightCount) * chargeLeft));
}

} // namespace tw
