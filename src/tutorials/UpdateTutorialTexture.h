#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace tw
{

class Image;
class RenderTexture;

// Shows the tutorial texture in the image on its own object and pulses it: while enabled the
// image's alpha runs from 0 to 1 and back, m_time seconds each way (in-out quad, game time),
// for as long as the object stays on. Disabling kills the running fade.
class UpdateTutorialTexture : public Component
{
public:
    static void Describe(TypeDescriptor<UpdateTutorialTexture>& d);

    // Shows `texture` whole in the image (none: the image's own sprite again). The image is taken
    // from this object when the first texture arrives.
    void OnTargetUpdated(const std::shared_ptr<RenderTexture>& texture);

    const RenderTexture* Texture() const { return m_texture.get(); }
    float FadeTarget() const { return m_target; }
    float FadeTime() const { return m_time; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartFade();
    float ImageAlpha() const;
    void SetImageAlpha(float alpha);

    Ref<Image> m_image;
    Tween m_tween;
    float m_target = 0.0f;
    float m_time = 0.75f;
    std::shared_ptr<RenderTexture> m_texture;
    Sprite m_sprite;
};

} // namespace tw
