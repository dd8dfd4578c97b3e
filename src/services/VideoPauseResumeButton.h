#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class Graphic;

// The pause/resume button of the video panel: shows the resume image while the broadcast is
// paused and the pause image while it runs.
class VideoPauseResumeButton : public Component
{
public:
    void SetState(bool paused);

    static void Describe(TypeDescriptor<VideoPauseResumeButton>& d);

private:
    Ref<Graphic> m_pauseImage;
    Ref<Graphic> m_resumeImage;
};

} // namespace tw
