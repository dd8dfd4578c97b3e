#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/GameScreen.h"

namespace tw
{

class Button;
class Image;

// The event that a deep link points to, shown in place of the section select when the game was
// opened through one (the splash decides). Showing it consumes the pending link. Its close button
// (and the back action) fade to the section select, once.
class EventScreen : public GameScreen
{
public:
    static constexpr float FADE_DURATION = 1.0f;

    static void Describe(TypeDescriptor<EventScreen>& d);

    void Awake() override;
    void Start() override;
    void Show() override;
    // Leaves for the section select unless it is already leaving.
    void Skip() { HideScreen(); }
    void HideScreen();
    bool Hiding() const { return m_hiding; }
    bool HandleBackPressed();

private:
    Ref<Image> m_background;
    Ref<Button> m_closeButton;
    ScopedConnection m_closeConnection;
    bool m_hiding = false;
    bool m_backgroundConfigured = false;
};

} // namespace tw
