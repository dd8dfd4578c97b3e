#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace tw
{

enum class LightType
{
    Directional,
    Point,
    NumTypes
};

// One light as the renderer sees it for a frame. The colour is sRGB; with a colour temperature
// in use, the black-body colour of that temperature tints it. Point lights fade smoothly to zero
// at `range`. Only the first directional light that casts shadows gets the shadow map.
struct LightData
{
    LightType type = LightType::Directional;
    Vector3 position;
    Vector3 direction = Vector3::Forward(); // where the light travels (directional)
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    bool useColorTemperature = false;
    float colorTemperature = 6570.0f;
    bool castShadows = false;
    float shadowStrength = 1.0f;

    // Linear-space colour times intensity.
    Color Radiance() const;
};

} // namespace tw
