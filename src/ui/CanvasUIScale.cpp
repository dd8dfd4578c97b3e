/*
 * Scales a canvas by dividing its scaler's reference resolution by the effective UI scale. A
 * settings change only marks the component dirty; the next Update does the work, as it does when
 * the screen size differs from the one last recorded.
 */
#include "ui/CanvasUIScale.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/AccessibilitySettings.h"
#include "ui/UISafeAreaRoot.h"

#include <cmath>

namespace tw
{

void CanvasUIScale::Describe(TypeDescriptor<CanvasUIScale>& d)
{
    d.Field("m_safeArea", &CanvasUIScale::m_safeArea);
}

void CanvasUIScale::Awake()
{
    m_scaler = GetGameObject().GetComponent<CanvasScaler>();
    if (!m_scaler)
    {
        Log::Error(Concat(GetGameObject().Name(), ": CanvasUIScale needs a CanvasScaler on its object"));
        return;
    }
    // Must be read before the first Apply, which overwrites the scaler's value.
    m_authoredReference = m_scaler->ReferenceResolution();
    m_changed = AccessibilitySettings::OnChanged().Subscribe([this] { m_dirty = true; });
    Apply();
}

void CanvasUIScale::Update()
{
    if (m_dirty || Screen::Width() != m_screenWidth || Screen::Height() != m_screenHeight)
    {
        Apply();
    }
}

void CanvasUIScale::Apply()
{
    // Cleared and recorded ahead of the early return, so an unsuitable scaler is not retried every
    // frame.
    m_dirty = false;
    m_screenWidth = Screen::Width();
    m_screenHeight = Screen::Height();
    CanvasScaler* scaler = m_scaler.Get();
    if (!scaler || scaler->UiScaleMode() != CanvasScaler::ScaleMode::ScaleWithScreenSize)
    {
        return;
    }
    // The canvas at 100 %, in units, decides how far the scale may go.
    scaler->SetReferenceResolution(m_authoredReference);
    const float width = static_cast<float>(m_screenWidth);
    const float height = static_cast<float>(m_screenHeight);
    // Measured with the authored reference just restored; otherwise the previous scale would
    // compound.
    const float factor = scaler->ScaleFactorFor(width, height);
    const float scale = AccessibilitySettings::EffectiveUIScale(AccessibilitySettings::UIScalePercent(),
                                                                width / factor, height / factor);
    // At scale 1.25 a 1000 by 500 reference becomes 800 by 400, so each unit covers more pixels.
    scaler->SetReferenceResolution(m_authoredReference / scale);
    if (std::fabs(scale - m_appliedScale) > 1e-4f)
    {
        m_appliedScale = scale;
        if (UISafeAreaRoot* safeArea = m_safeArea.Get())
        {
            safeArea->Refresh();
        }
    }
}

} // namespace tw
