/*
 * Keeps an outline object's active state equal to the high-contrast setting, once at creation and
 * again on each settings change.
 */
#include "ui/HighContrastOutline.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "ui/AccessibilitySettings.h"

namespace tw
{

void HighContrastOutline::Describe(TypeDescriptor<HighContrastOutline>& d)
{
    d.Field("m_outline", &HighContrastOutline::m_outline);
}

void HighContrastOutline::Awake()
{
    // Without an outline nothing is subscribed, so later changes never reach this component.
    if (!m_outline)
    {
        Log::Error(Concat(GetGameObject().Name(), ": HighContrastOutline has no outline to show"));
        return;
    }
    m_changed = AccessibilitySettings::OnChanged().Subscribe([this] { Refresh(); });
    // The event reports only changes, so the current setting is applied here.
    Refresh();
}

void HighContrastOutline::Refresh()
{
    if (GameObject* outline = m_outline.Get())
    {
        outline->SetActive(AccessibilitySettings::HighContrast());
    }
}

} // namespace tw
