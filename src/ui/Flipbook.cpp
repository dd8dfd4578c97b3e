/*
 * Steps an image through a sprite list by accumulating frame time. Stopping keeps the index and
 * timer, while playing always restarts from the first sprite.
 */
#include "ui/Flipbook.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace tw
{

void Flipbook::Describe(TypeDescriptor<Flipbook>& d)
{
    d.Field("ImagesPerSecond", &Flipbook::ImagesPerSecond);
    d.Field("m_sprites", &Flipbook::m_sprites);
}

void Flipbook::Awake()
{
    m_image = GetGameObject().GetComponent<Image>();
    ResetAnimation();
}

void Flipbook::ResetAnimation()
{
    m_index = 0;
    m_timer = 0.0f;
    ShowSprite();
}

void Flipbook::Play()
{
    ResetAnimation();
    m_isPlaying = true;
}

void Flipbook::ShowSprite()
{
    Image* image = m_image.Get();
    // The bound also covers an empty list, which leaves the image as it is.
    if (image && m_index < static_cast<int>(m_sprites.size()))
    {
        image->SetSprite(m_sprites[static_cast<size_t>(m_index)]);
    }
}

void Flipbook::Update()
{
    if (!m_isPlaying || m_sprites.empty() || !(ImagesPerSecond > 0.0f))
    {
        return;
    }
    m_timer += Time::DeltaTime();
    const float interval = 1.0f / ImagesPerSecond;
    if (m_timer >= interval)
    {
        // Keeps the remainder: at 10 images per second, a 0.25 s frame steps once and leaves 0.15
        // s, so the next frame steps again.
        m_timer -= interval;
        m_index = (m_index + 1) % static_cast<int>(m_sprites.size());
        ShowSprite();
    }
}

} // namespace tw
