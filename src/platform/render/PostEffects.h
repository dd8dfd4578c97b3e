/*
 * Holds two sets of post effect values: the authored fields, which Describe registers under their
 * names, and the live settings, which the accessors read and change. Awake copies the first set
 * over the second, so changes made through the setters last only if they come after it.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/render/PostEffectSettings.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// The extra post effects of the camera on the same object (grading, tint, vignette, film grain),
// applied while this component is enabled.
class PostEffects : public Component
{
public:
    // Hands out the live settings themselves, so a write through the reference takes effect
    // without a setter; the authored fields stay as they were.
    PostEffectSettings& Settings() { return m_settings; }
    const PostEffectSettings& Settings() const { return m_settings; }
    void SetQuality(PostEffectQuality quality) { m_settings.quality = quality; }
    void SetColorEffects(bool on) { m_settings.colorEffects = on; }
    // Neither value is clamped or checked here.
    void SetFilmGrain(float intensity, float tiling)
    {
        m_settings.filmGrainIntensity = intensity;
        m_settings.filmGrainTiling = tiling;
    }
    void SetTint(const Color& color, float strength)
    {
        m_settings.tintColor = color;
        m_settings.tintStrength = strength;
    }

    // A field left out here cannot be found by name, and one added here also needs its line in
    // Awake to reach the live settings.
    static void Describe(TypeDescriptor<PostEffects>& d)
    {
        d.Field("m_quality", &PostEffects::m_quality);
        d.Field("m_colorEffects", &PostEffects::m_colorEffects);
        d.Field("m_exposure", &PostEffects::m_exposure);
        d.Field("m_contrast", &PostEffects::m_contrast);
        d.Field("m_saturation", &PostEffects::m_saturation);
        d.Field("m_vignette", &PostEffects::m_vignette);
        d.Field("m_tintColor", &PostEffects::m_tintColor);
        d.Field("m_tintStrength", &PostEffects::m_tintStrength);
        d.Field("m_filmGrainIntensity", &PostEffects::m_filmGrainIntensity);
        d.Field("m_filmGrainTiling", &PostEffects::m_filmGrainTiling);
    }
    void Awake() override;

private:
    PostEffectSettings m_settings;
    // Authored values, copied into the settings at Awake.
    PostEffectQuality m_quality = PostEffectQuality::Good;
    bool m_colorEffects = true;
    float m_exposure = 1.0f;
    float m_contrast = 1.05f;
    float m_saturation = 1.1f;
    float m_vignette = 0.25f;
    Color m_tintColor = Color::White();
    float m_tintStrength = 0.0f;
    float m_filmGrainIntensity = 0.0f;
    float m_filmGrainTiling = 1.0f;
};

} // namespace tw
