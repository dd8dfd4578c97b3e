#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class DebugOptions;

// On the AR camera: switches anti-aliasing, the colour effects (film grain, tint) and human
// occlusion by the device's quality (DeviceQuality::ArPostFx), again at every quality change,
// with the values the developer options may override.
class ARPostFXManager : public Component
{
public:
    float FilmGrainAmount() const { return m_filmGrainAmount; }
    float FilmGrainScale() const { return m_filmGrainScale; }
    const Color& ColourTintColour() const { return m_colourTintColour; }
    float ColourTintStrength() const { return m_colourTintStrength; }

    void Refresh();
    void HandleDebugSettingsChanged(DebugOptions& options);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeDescriptor<ARPostFXManager>& d)
    {
        d.Field("m_filmGrainAmount", &ARPostFXManager::m_filmGrainAmount);
        d.Field("m_filmGrainScale", &ARPostFXManager::m_filmGrainScale);
        d.Field("m_colourTintColour", &ARPostFXManager::m_colourTintColour);
        d.Field("m_colourTintStrength", &ARPostFXManager::m_colourTintStrength);
    }

private:
    float m_filmGrainAmount = 0.0f;
    float m_filmGrainScale = 1.0f;
    Color m_colourTintColour = Color::White();
    float m_colourTintStrength = 0.0f;
    ScopedConnection m_debugConnection;
    ScopedConnection m_qualityConnection;
};

} // namespace tw
