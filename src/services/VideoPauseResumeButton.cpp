/*
 * Switches between two images by alpha alone, leaving exactly one opaque after SetState when both
 * are set.
 */
#include "services/VideoPauseResumeButton.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace tw
{

void VideoPauseResumeButton::Describe(TypeDescriptor<VideoPauseResumeButton>& d)
{
    d.Field("m_pauseImage", &VideoPauseResumeButton::m_pauseImage);
    d.Field("m_resumeImage", &VideoPauseResumeButton::m_resumeImage);
}

// The state is not remembered, so the caller must pass it again whenever it changes.
void VideoPauseResumeButton::SetState(bool paused)
{
    if (Graphic* pause = m_pauseImage.Get())
    {
        pause->SetAlpha(paused ? 0.0f : 1.0f);
    }
    if (Graphic* resume = m_resumeImage.Get())
    {
        resume->SetAlpha(paused ? 1.0f : 0.0f);
    }
}

} // namespace tw
