#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class Graphic;

// A switch of the video panel (microphone, front camera, recording): on, the feature image takes
// the on colour and the "off" overlay is hidden; off, the feature image greys and the overlay
// shows. Either may be an image or an icon glyph.
class VideoFeatureToggleButton : public Component
{
public:
    void SetState(bool on);

    static void Describe(TypeDescriptor<VideoFeatureToggleButton>& d);

private:
    Ref<Graphic> m_featureImage;
    Ref<Graphic> m_offImage;
    Color m_offColour{0.5f, 0.5f, 0.5f, 1.0f};
    Color m_onColour{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace tw
