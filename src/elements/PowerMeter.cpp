/*
 * Converts a charge into a number of lit lights and assigns materials to match.
 */
#include "elements/PowerMeter.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void PowerMeter::Reset(float current, float max)
{
    // The test also keeps a zero maximum from being divided by.
    RefreshLights(max > 0.0f ? current / max : 0.0f);
}

void PowerMeter::RefreshLights(float chargeProp)
{
    const int count = static_cast<int>(m_lightMeshes.size());
    // Rounds down: 5 lights at 0.5 give 2.5, so 2 are lit. The clamp covers charges below 0 or
    // above 1.
    const int lit =
        std::clamp(static_cast<int>(std::floor(static_cast<float>(count) * chargeProp)), 0, count);
    if (lit == m_litCount)
    {
        return;
    }
    m_litCount = lit;
    for (int i = 0; i < count; ++i)
    {
        // A missing light is skipped but still takes up its place in the count.
        if (MeshRenderer* light = m_lightMeshes[static_cast<size_t>(i)].Get())
        {
            light->SetSharedMaterial(i < lit ? m_onMaterial.Shared() : m_offMaterial.Shared());
        }
    }
}

void PowerMeter::Describe(TypeDescriptor<PowerMeter>& d)
{
    d.Field("m_lightMeshes", &PowerMeter::m_lightMeshes);
    d.Field("m_onMaterial", &PowerMeter::m_onMaterial);
    d.Field("m_offMaterial", &PowerMeter::m_offMaterial);
}

} // namespace tw
