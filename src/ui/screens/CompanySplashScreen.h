#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/GameScreen.h"

namespace tw
{

class Button;

// The first screen after the boot: the game's name over the backdrop. A tap or click anywhere on
// it (the full-screen button `m_skipButton`, which also takes Enter and the controller's A), or
// SKIP_DELAY seconds of real time, leave it once: to the event screen when the game was opened
// through a deep link, otherwise to the section select. Leaving starts the menu music.
class CompanySplashScreen : public GameScreen
{
public:
    static constexpr float SKIP_DELAY = 5.0f;
    static constexpr float FADE_DURATION = 1.0f;
    static constexpr const char* MUSIC_PLAYLIST = "Music";

    static void Describe(TypeDescriptor<CompanySplashScreen>& d);

    void Awake() override;
    // Joins the back action: back on the splash leaves it as a tap would.
    void Start() override;

    void Show() override;
    // Leaves the screen unless it is already leaving.
    void Skip() { HideScreen(); }
    void HideScreen();
    bool Hiding() const { return m_hiding; }

private:
    bool m_hiding = false;
    int m_showCount = 0; // a timer left over from an earlier showing does not cut a later one short
    Ref<Button> m_skipButton;
    ScopedConnection m_skipConnection;
};

} // namespace tw
