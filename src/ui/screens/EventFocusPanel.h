#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Button;
class GameObject;
class Image;

// The event content over whatever screen is open, for a deep link that arrives while the game
// runs: when the application regains focus or resumes with a link pending, the panel shows itself
// and consumes the link. It lives on a panel of the UI root that the UI controller switches on at
// start; its own image blocks touches only while it is shown. Before the first screen, on the
// splash and on the event screen the link is left to the splash's way to the event screen. The close button
// and the back action (as an overlay of BackButtonChain) hide it.
class EventFocusPanel : public Component
{
public:
    static void Describe(TypeDescriptor<EventFocusPanel>& d);

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void Show();
    void Hide();
    bool Shown() const { return m_shown; }

private:
    void ShowIfLinkPending();

    Ref<GameObject> m_visualRoot;
    Ref<Image> m_background;
    Ref<Button> m_closeButton;
    Ref<Image> m_blocker; // the panel's own image
    ScopedConnection m_closeConnection;
    bool m_initialised = false;
    bool m_shown = false;
};

} // namespace tw
