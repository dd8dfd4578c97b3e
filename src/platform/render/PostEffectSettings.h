#pragma once

#include "platform/math/Color.h"

namespace tw
{

enum class PostEffectQuality
{
    Fastest,
    Fast,
    Simple,
    Good,
    Beautiful,
    Fantastic,
    NumQualities
};

// The camera's extra post effects, applied to its image after lighting. With `enabled` false,
// none of them runs. Colour effects are a filmic grade (exposure, contrast, saturation) and the
// tint; the vignette darkens the corners; film grain adds a stable noise pattern. Quality below
// Good drops the vignette's smooth falloff for a cheaper curve.
struct PostEffectSettings
{
    bool enabled = false;
    PostEffectQuality quality = PostEffectQuality::Good;
    bool colorEffects = true;
    float exposure = 1.0f;
    float contrast = 1.05f;
    float saturation = 1.1f;
    Color tintColor = Color::White();
    float tintStrength = 0.0f;
    float vignette = 0.25f;
    float filmGrainIntensity = 0.0f;
    float filmGrainTiling = 1.0f;
};

} // namespace tw
