/*
 * Switches the effects on its own object from two inputs: the device quality decides whether they
 * run, four stored values decide how they look. On enable the stored values go out to the debug
 * options; afterwards a change reported by those options comes back through
 * HandleDebugSettingsChanged. That path and a quality change both end in Refresh, which sets the
 * whole state anew.
 */
#include "ar/ARPostFXManager.h"

#include "debug/DebugOptions.h"
#include "device/DeviceQuality.h"
#include "game/GameController.h"
#include "platform/ar/AROcclusionManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Antialiasing.h"
#include "platform/render/PostEffects.h"

namespace tw
{

namespace
{
// Looked up anew on every use. Null while there is no game controller or it carries no
// DeviceQuality, which Refresh treats as effects off.
DeviceQuality* Quality()
{
    GameController* controller = GameController::Instance();
    return controller ? controller->GetGameObject().GetComponent<DeviceQuality>() : nullptr;
}
} // namespace

void ARPostFXManager::OnEnable()
{
    DebugOptions& options = DebugOptions::Current();
    // Pushed before subscribing: a handler run between two of these setters would copy all four
    // values back and replace a tint not yet pushed with the options' old one.
    options.SetFilmGrainScale(m_filmGrainScale);
    options.SetFilmGrainAmount(m_filmGrainAmount);
    options.SetColourTintStrength(m_colourTintStrength);
    options.SetColourTintColourR(m_colourTintColour.r);
    options.SetColourTintColourG(m_colourTintColour.g);
    options.SetColourTintColourB(m_colourTintColour.b);
    m_debugConnection = options.OnARPostFxSettingsChanged.Subscribe([this](DebugOptions& changed)
                                                                    { HandleDebugSettingsChanged(changed); });
    if (DeviceQuality* quality = Quality())
    {
        m_qualityConnection = quality->OnDeviceQualitySettingsChanged.Subscribe([this] { Refresh(); });
    }
    Refresh();
}

void ARPostFXManager::OnDisable()
{
    m_debugConnection.Disconnect();
    m_qualityConnection.Disconnect();
}

void ARPostFXManager::HandleDebugSettingsChanged(DebugOptions& options)
{
    m_filmGrainAmount = options.FilmGrainAmount();
    m_filmGrainScale = options.FilmGrainScale();
    m_colourTintColour = options.ColourTintColour();
    m_colourTintStrength = options.ColourTintStrength();
    Refresh();
}

void ARPostFXManager::Refresh()
{
    GameObject& object = GetGameObject();
    Antialiasing* fxaa = object.GetComponent<Antialiasing>();
    PostEffects* effects = object.GetComponent<PostEffects>();
    AROcclusionManager* occlusion = object.GetComponent<AROcclusionManager>();
    if (fxaa)
    {
        fxaa->SetEnabled(false);
    }
    if (effects)
    {
        effects->SetEnabled(false);
    }
    const DeviceQuality* quality = Quality();
    if (!quality || !quality->ArPostFx())
    {
        // The switch-off above leaves occlusion alone, so this exit has to disable it itself; the
        // other two effects are already off here.
        if (occlusion)
        {
            occlusion->SetRequestedHumanDepthMode(HumanSegmentationMode::Disabled);
            occlusion->SetRequestedHumanStencilMode(HumanSegmentationMode::Disabled);
        }
        return;
    }
    if (fxaa)
    {
        fxaa->SetEnabled(true);
    }
    if (occlusion)
    {
        occlusion->SetRequestedHumanDepthMode(HumanSegmentationMode::Best);
        occlusion->SetRequestedHumanStencilMode(HumanSegmentationMode::Best);
    }
    if (effects)
    {
        effects->SetEnabled(true);
        effects->SetColorEffects(true);
        effects->SetFilmGrain(m_filmGrainAmount, m_filmGrainScale);
        effects->SetTint(m_colourTintColour, m_colourTintStrength);
    }
}

} // namespace tw
