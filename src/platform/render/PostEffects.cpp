/*
 * Copies the authored post effect values into the live settings once, at Awake, and switches the
 * effects on, since a default PostEffectSettings starts with them off.
 */
#include "platform/render/PostEffects.h"

namespace tw
{

void PostEffects::Awake()
{
    m_settings.enabled = true;
    m_settings.quality = m_quality;
    m_settings.colorEffects = m_colorEffects;
    m_settings.exposure = m_exposure;
    m_settings.contrast = m_contrast;
    m_settings.saturation = m_saturation;
    m_settings.vignette = m_vignette;
    m_settings.tintColor = m_tintColor;
    m_settings.tintStrength = m_tintStrength;
    m_settings.filmGrainIntensity = m_filmGrainIntensity;
    m_settings.filmGrainTiling = m_filmGrainTiling;
}

} // namespace tw
