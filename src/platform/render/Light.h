/*
 * Holds a light's settings as a component and hands them on as a LightData snapshot. The setters
 * change only the stored fields; a later Data call picks up the new values together with the
 * object's transform. Describe lists the fields by name for the type registry.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/render/LightData.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// A directional or point light on a scene object, lighting the scene while enabled and active.
// A directional light shines along the object's forward axis; a point light from its position.
class Light : public Component
{
public:
    ~Light() override;

    LightType Type() const { return m_type; }
    void SetType(LightType type) { m_type = type; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    float Intensity() const { return m_intensity; }
    // Stored as given, without clamping; LightData::Radiance multiplies the linear colour by it,
    // so 2 doubles the light and 0 leaves black.
    void SetIntensity(float i) { m_intensity = i; }
    float Range() const { return m_range; }
    void SetRange(float r) { m_range = r; }
    bool UseColorTemperature() const { return m_useColorTemperature; }
    void SetUseColorTemperature(bool on) { m_useColorTemperature = on; }
    float ColorTemperature() const { return m_colorTemperature; }
    void SetColorTemperature(float kelvin) { m_colorTemperature = kelvin; }
    bool Shadows() const { return m_shadows; }
    void SetShadows(bool on) { m_shadows = on; }
    float ShadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float s) { m_shadowStrength = s; }

    // Returns a copy, so later changes to this light do not reach a LightData already taken.
    LightData Data() const;

    void OnEnable() override;
    void OnDisable() override;

    // Has one entry for each private field; a new field needs its own line here to be included.
    static void Describe(TypeDescriptor<Light>& d)
    {
        d.Field("m_type", &Light::m_type);
        d.Field("m_color", &Light::m_color);
        d.Field("m_intensity", &Light::m_intensity);
        d.Field("m_range", &Light::m_range);
        d.Field("m_useColorTemperature", &Light::m_useColorTemperature);
        d.Field("m_colorTemperature", &Light::m_colorTemperature);
        d.Field("m_shadows", &Light::m_shadows);
        d.Field("m_shadowStrength", &Light::m_shadowStrength);
    }

private:
    LightType m_type = LightType::Directional;
    Color m_color = Color::White();
    float m_intensity = 1.0f;
    float m_range = 10.0f;
    bool m_useColorTemperature = false;
    // Kept while m_useColorTemperature is off, but Radiance applies it only when that is on.
    float m_colorTemperature = 6570.0f;
    bool m_shadows = false;
    float m_shadowStrength = 1.0f;
};

} // namespace tw
