/*
 * Shows a switch's state by recolouring one graphic and making another opaque or transparent; it
 * keeps no on/off state itself.
 */
#include "services/VideoFeatureToggleButton.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace tw
{

void VideoFeatureToggleButton::Describe(TypeDescriptor<VideoFeatureToggleButton>& d)
{
    d.Field("m_featureImage", &VideoFeatureToggleButton::m_featureImage);
    d.Field("m_offImage", &VideoFeatureToggleButton::m_offImage);
    d.Field("m_offColour", &VideoFeatureToggleButton::m_offColour);
    d.Field("m_onColour", &VideoFeatureToggleButton::m_onColour);
}

void VideoFeatureToggleButton::SetState(bool on)
{
    if (Graphic* off = m_offImage.Get())
    {
        // Only the alpha changes here; the overlay's object is not deactivated.
        off->SetAlpha(on ? 0.0f : 1.0f);
    }
    if (Graphic* feature = m_featureImage.Get())
    {
        feature->SetColor(on ? m_onColour : m_offColour);
    }
}

} // namespace tw
