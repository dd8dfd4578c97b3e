/*
 * Turns a light's sRGB colour, optional temperature tint and intensity into one linear colour,
 * with alpha fixed at 1.
 */
#include "platform/render/LightData.h"

#include "platform/render/ColorSpace.h"

namespace tw
{

Color LightData::Radiance() const
{
    Color c = ColorSpace::ToLinear(color);
    if (useColorTemperature)
    {
        c = c * ColorSpace::ToLinear(Color::FromTemperature(colorTemperature));
    }
    return Color(c.r * intensity, c.g * intensity, c.b * intensity, 1.0f);
}

} // namespace tw
