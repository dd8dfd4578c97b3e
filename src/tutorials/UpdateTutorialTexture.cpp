/*
 * Shows a render texture in an image while a repeating tween raises and lowers the image's alpha.
 * Either OnTargetUpdated or OnEnable may come first, as each looks up the image if it is not yet
 * known. The image is given the address of m_sprite, a member, so OnDestroy takes it back before
 * the member goes away.
 */
#include "tutorials/UpdateTutorialTexture.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderTexture.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"

namespace tw
{

void UpdateTutorialTexture::Describe(TypeDescriptor<UpdateTutorialTexture>& d)
{
    d.Field("m_time", &UpdateTutorialTexture::m_time);
}

void UpdateTutorialTexture::OnTargetUpdated(const std::shared_ptr<RenderTexture>& texture)
{
    if (!m_image)
    {
        m_image = GetGameObject().GetComponent<Image>();
    }
    // Holds a share of the texture, because m_sprite keeps only a raw pointer to it.
    m_texture = texture;
    Image* image = m_image.Get();
    if (!image)
    {
        return;
    }
    if (!m_texture)
    {
        image->SetOverrideSprite(nullptr);
        return;
    }
    const float w = static_cast<float>(m_texture->Width());
    const float h = static_cast<float>(m_texture->Height());
    m_sprite.name = "TutorialTexture";
    m_sprite.rect = {0.0f, 0.0f, w, h};
    m_sprite.border = {0.0f, 0.0f, 0.0f, 0.0f};
    // The centre in pixels: a 1280 x 720 texture gives (640, 360).
    m_sprite.pivot = {w / 2.0f, h / 2.0f};
    m_sprite.uvMin = {0.0f, 0.0f};
    m_sprite.uvMax = {1.0f, 1.0f};
    m_sprite.texture = m_texture.get();
    image->SetOverrideSprite(&m_sprite);
}

void UpdateTutorialTexture::OnEnable()
{
    if (!m_image)
    {
        m_image = GetGameObject().GetComponent<Image>();
    }
    SetImageAlpha(0.0f);
    m_target = 1.0f;
    StartFade();
}

void UpdateTutorialTexture::OnDisable()
{
    m_tween.Kill();
}

void UpdateTutorialTexture::OnDestroy()
{
    m_tween.Kill();
    // Clears only this component's own sprite; an override set by other code stays.
    if (Image* image = m_image.Get(); image && image->OverrideSprite() == &m_sprite)
    {
        image->SetOverrideSprite(nullptr);
    }
}

void UpdateTutorialTexture::StartFade()
{
    m_tween.Kill();
    m_tween = TweenService::Instance()
                  .Value(ImageAlpha(), m_target, m_time, [this](float alpha) { SetImageAlpha(alpha); })
                  .SetEase(Ease::InOutQuad)
                  .SetTarget(this)
                  .OnComplete(
                      [this]
                      {
                          // Each finished fade flips the target and starts the next, which makes
                          // the loop endless. At 0.75 s each way a full pulse takes 1.5 s.
                          m_target = m_target > 0.0f ? 0.0f : 1.0f;
                          StartFade();
                      });
}

float UpdateTutorialTexture::ImageAlpha() const
{
    const Image* image = m_image.Get();
    return image ? image->Alpha() : 0.0f;
}

void UpdateTutorialTexture::SetImageAlpha(float alpha)
{
    if (Image* image = m_image.Get())
    {
        image->SetAlpha(alpha);
    }
}

} // namespace tw
