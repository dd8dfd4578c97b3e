/*
 * Swaps the camera button's background and spins its two reels for as long as the state last given
 * to SetState is on.
 */
#include "services/VideoCameraButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tw
{

void VideoCameraButton::Describe(TypeDescriptor<VideoCameraButton>& d)
{
    d.Field("m_backgroundImage", &VideoCameraButton::m_backgroundImage);
    d.Field("m_onBackgroundSprite", &VideoCameraButton::m_onBackgroundSprite);
    d.Field("m_bigReel", &VideoCameraButton::m_bigReel);
    d.Field("m_littleReel", &VideoCameraButton::m_littleReel);
}

void VideoCameraButton::SetState(bool on)
{
    m_on = on;
    if (Image* background = m_backgroundImage.Get())
    {
        // The image's own sprite shows when off.
        background->SetOverrideSprite(on ? m_onBackgroundSprite.Resolve(&GetGameObject()) : nullptr);
    }
}

void VideoCameraButton::Update()
{
    // Switching off leaves the reels at the angle they reached; nothing turns them back.
    if (!m_on)
    {
        return;
    }
    // Scaling by frame time keeps the speed independent of the frame rate: a 0.02 s frame turns
    // the big reel by -1.8 degrees and the little one by -2.16.
    const float degrees = ROTATION_SPEED * Time::DeltaTime();
    if (RectTransform* big = m_bigReel.Get())
    {
        big->GetGameObject().GetTransform().Rotate({0.0f, 0.0f, degrees});
    }
    if (RectTransform* little = m_littleReel.Get())
    {
        little->GetGameObject().GetTransform().Rotate(
            {0.0f, 0.0f, degrees * LITTLE_REEL_ROTATION_MULTIPLIER});
    }
}

} // namespace tw
