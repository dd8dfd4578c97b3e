/*
 * Shows a message that completes only once m_tapped is set and the minimum-time timer is no longer
 * running. Initialise prepares the timer and the tap subscription; Show restarts the timer and
 * clears m_tapped.
 */
#include "tutorials/MessageTutorial.h"

#include "game/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace tw
{

void MessageTutorial::Describe(TypeDescriptor<MessageTutorial>& d)
{
    d.Field("m_minMessageShowTime", &MessageTutorial::m_minMessageShowTime);
    d.Field("m_tapButton", &MessageTutorial::m_tapButton);
}

void MessageTutorial::Initialise()
{
    // A repeated Initialise reuses the timer instead of adding another component.
    if (!m_timer)
    {
        m_timer = GetGameObject().AddComponent<Timer>();
    }
    if (Timer* timer = m_timer.Get())
    {
        timer->Reset(m_minMessageShowTime, false, true, nullptr);
    }
    if (Button* button = m_tapButton.Get())
    {
        m_tapConnection = button->OnClick().Subscribe([this] { Tap(); });
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(), ": the message has no tap control and cannot be closed"));
    }
}

void MessageTutorial::Show(LevelCameras*)
{
    GetGameObject().SetActive(true);
    if (Timer* timer = m_timer.Get())
    {
        timer->Reset();
        timer->StartTimer();
    }
    m_tapped = false;
}

void MessageTutorial::Hide()
{
    GetGameObject().SetActive(false);
    m_tapped = false;
}

bool MessageTutorial::IsComplete() const
{
    const Timer* timer = m_timer.Get();
    // If m_tapped is set while the timer runs, the message completes when the timer stops, with no
    // further tap; without a timer m_tapped alone decides.
    return m_tapped && !(timer && timer->IsRunning());
}

} // namespace tw
