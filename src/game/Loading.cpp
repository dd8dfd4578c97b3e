/*
 * Polls the installed provider once per frame and turns its answer into either indicator alphas or
 * a deactivated canvas, keeping no boot state of its own.
 */
#include "game/Loading.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "ui/UIExtensions.h"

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
        if (Image* indicator = m_loadingIndicators[i].Get())
        {
            // With four indicators and loadPhase 2, indexes 0 and 1 get 0.8 while 2 and 3 get 0.2.
            UIExtensions::SetAlpha(*indicator, static_cast<int>(i) < status.loadPhase ? ACTIVATED_ALPHA
                                                                                      : DEACTIVATED_ALPHA);
        }
    }
}

float Loading::IndicatorAlpha(int i) const
{
    // The range is checked before the cast, since a negative i would turn into a huge size_t.
    const Image* indicator =
        i >= 0 && i < IndicatorCount() ? m_loadingIndicators[static_cast<size_t>(i)].Get() : nullptr;
    return indicator ? indicator->Alpha() : 0.0f;
}

void Loading::Describe(TypeDescriptor<Loading>& d)
{
    d.Field("m_loadingIndicators", &Loading::m_loadingIndicators);
    d.Field("m_countainingCanvas", &Loading::m_countainingCanvas);
}

} // namespace tw
