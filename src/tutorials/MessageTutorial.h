#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "tutorials/Tutorial.h"

namespace tw
{

class Button;
class Timer;

// A message the player closes with a tap, but not before it has been shown for
// m_minMessageShowTime seconds of game time. The tap control is m_tapButton (a button over the
// whole message); its click calls Tap().
class MessageTutorial : public Tutorial
{
public:
    static void Describe(TypeDescriptor<MessageTutorial>& d);

    // Adds the show-time timer to this object (once) and wires the tap control.
    void Initialise() override;
    // Activates the panel, starts the show time from 0 and forgets any earlier tap.
    void Show(LevelCameras* cameras) override;
    void Hide() override;
    // Tapped, and the show time has passed.
    bool IsComplete() const override;

    // The tap control's action: records the tap.
    void Tap()
    {
        m_tapped = true;
        ++m_tapCount;
    }
    // Taps so far this run.
    int TapCount() const { return m_tapCount; }
    bool Tapped() const { return m_tapped; }
    float MinMessageShowTime() const { return m_minMessageShowTime; }

private:
    float m_minMessageShowTime = 3.0f;
    Ref<Timer> m_timer;
    bool m_tapped = false;
    int m_tapCount = 0;
    Ref<Button> m_tapButton;
    ScopedConnection m_tapConnection;
};

} // namespace tw
