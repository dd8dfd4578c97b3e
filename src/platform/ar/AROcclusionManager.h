#pragma once

#include "platform/ar/ARPlatform.h"
#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Human occlusion: the modes of people's depth and stencil the game asks for. While the depth
// mode is not Disabled, people in the camera image hide the scene's content behind them.
class AROcclusionManager : public Component
{
public:
    HumanSegmentationMode RequestedHumanDepthMode() const { return m_depthMode; }
    HumanSegmentationMode RequestedHumanStencilMode() const { return m_stencilMode; }
    void SetRequestedHumanDepthMode(HumanSegmentationMode mode)
    {
        m_depthMode = mode;
        Apply();
    }
    void SetRequestedHumanStencilMode(HumanSegmentationMode mode)
    {
        m_stencilMode = mode;
        Apply();
    }

    void OnEnable() override { Apply(); }
    void OnDisable() override
    {
        ARPlatform::Current().SetRequestedHumanSegmentation(HumanSegmentationMode::Disabled,
                                                            HumanSegmentationMode::Disabled);
    }

    static void Describe(TypeDescriptor<AROcclusionManager>&) {}

private:
    void Apply()
    {
        if (Enabled())
        {
            ARPlatform::Current().SetRequestedHumanSegmentation(m_depthMode, m_stencilMode);
        }
    }

    HumanSegmentationMode m_depthMode = HumanSegmentationMode::Disabled;
    HumanSegmentationMode m_stencilMode = HumanSegmentationMode::Disabled;
};

} // namespace tw
