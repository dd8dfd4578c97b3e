#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/SpriteRef.h"

namespace tw
{

class Image;

// Shows m_overrideSprite in the UI image on its object while a BLACK-section level is the current
// one, and the image's own sprite otherwise. Refreshed at creation and on every
// Level::OnLevelInit.
class BlackSectionImageOverride : public Component
{
public:
    static void Describe(TypeDescriptor<BlackSectionImageOverride>& d);

    void Awake() override;
    void RefreshImage();

private:
    SpriteRef m_overrideSprite;
    Ref<Image> m_image;
    ScopedConnection m_levelInit;
};

} // namespace tw
