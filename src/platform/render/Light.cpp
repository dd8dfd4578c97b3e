/*
 * Keeps a light in the list of enabled lights between OnEnable and OnDisable, and copies its
 * settings and its object's pose into a LightData on request.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/EnabledList.h"

namespace tw
{

Light::~Light()
{
    // Keeps a destroyed light from staying listed if OnDisable did not run first.
    EnabledList<Light>::Remove(this);
}

LightData Light::Data() const
{
    LightData d;
    d.type = m_type;
    d.position = GetTransform().Position();
    d.direction = GetTransform().Forward();
    d.color = m_color;
    d.intensity = m_intensity;
    d.range = m_range;
    d.useColorTemperature = m_useColorTemperature;
    d.colorTemperature = m_colorTemperature;
    d.castShadows = m_shadows;
    d.shadowStrength = m_shadowStrength;
    return d;
}

void Light::OnEnable()
{
    EnabledList<Light>::Add(this);
}

void Light::OnDisable()
{
    EnabledList<Light>::Remove(this);
}

} // namespace tw
