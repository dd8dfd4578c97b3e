#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/SpriteRef.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class Image;
class RectTransform;

// The video panel's main button, a film camera: while on (broadcasting) its background shows the
// "on" sprite and both reels turn, the little one faster.
class VideoCameraButton : public Component
{
public:
    static constexpr float ROTATION_SPEED = -90.0f; // degrees per second about z
    static constexpr float LITTLE_REEL_ROTATION_MULTIPLIER = 1.2f;

    void SetState(bool on);
    bool On() const { return m_on; }

    // Turns the reels by scaled frame time while on.
    void Update() override;

    static void Describe(TypeDescriptor<VideoCameraButton>& d);

private:
    Ref<Image> m_backgroundImage;
    SpriteRef m_onBackgroundSprite;
    Ref<RectTransform> m_bigReel;
    Ref<RectTransform> m_littleReel;
    bool m_on = false;
};

} // namespace tw
