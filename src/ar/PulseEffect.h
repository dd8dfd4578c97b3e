#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace tw
{

// A pulsing image (the HUD's AR edge arrows): enabled, it fades in and swings between alpha 1 and
// 0.5 every FADE_TIME; disabled, it fades out to nothing and switches the image off.
class PulseEffect : public Component
{
public:
    static constexpr float FADE_TIME = 0.3f;

    void FadeIn();
    void FadeOut();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<PulseEffect>&) {}

private:
    void Fade(float target, bool thenFadeIn);
    void FadeAway();

    Ref<Image> m_image;
    Tween m_tween;
};

} // namespace tw
