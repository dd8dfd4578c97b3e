#include "game/Loading.h"

#include "platform/scene/TypeRegistry.h"

namespace tw
{

void Loading::Update()
{
    if (!s_bootStatusProvider)
    {
        return;
    }
    const BootStatus status = s_bootStatusProvider();
    if (status.loaded)
    {
        if (GameObject* canvas = m_countainingCanvas.Get())
        {
            canvas->SetActive(false);
        }
        return;
    }
    for (size_t i = 0; i < m_loadingIndicators.size(); ++i)
    {
        m_loadingIndicators[i] = static_cast<int>(i) < status.loadPhase ? ACTIVATED_ALPHA : DEACTIVATED_ALPHA;
    }
}

float Loading::IndicatorAlpha(int i) const
{
    return i >= 0 && i < IndicatorCount() ? m_loadingIndicators[static_cast<size_t>(i)] : 0.0f;
}

void Loading::Describe(TypeDescriptor<Loading>& d)
{
    d.Field("m_loadingIndicators", &Loading::m_loadingIndicators);
    d.Field("m_countainingCanvas", &Loading::m_countainingCanvas);
}

} // namespace tw
