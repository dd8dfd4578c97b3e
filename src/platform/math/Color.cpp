#include "platform/math/Color.h"

#include <cmath>

namespace tw
{

Color Color::FromTemperature(float kelvin)
{
    // Curve fit of the Planckian locus in sRGB (after Tanner Helland), good to a few percent.
    const float t = Mathf::Clamp(kelvin, 1000.0f, 40000.0f) / 100.0f;
    float red;
    float green;
    float blue;
    if (t <= 66.0f)
    {
        red = 255.0f;
        green = 99.4708025861f * std::log(t) - 161.1195681661f;
        blue = t <= 19.0f ? 0.0f : 138.5177312231f * std::log(t - 10.0f) - 305.0447927307f;
    }
    else
    {
        red = 329.698727446f * std::pow(t - 60.0f, -0.1332047592f);
        green = 288.1221695283f * std::pow(t - 60.0f, -0.0755148492f);
        blue = 255.0f;
    }
    return {Mathf::Clamp01(red / 255.0f), Mathf::Clamp01(green / 255.0f), Mathf::Clamp01(blue / 255.0f),
            1.0f};
}

} // namespace tw
