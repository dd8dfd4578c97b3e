#pragma once

struct SDL_Window;
union SDL_Event;

namespace tw
{

class Renderer;
class World;

// The developer options panel, drawn with Dear ImGui over the game's frame: the debug options by
// category (their increments and ranges, and why a category cannot act in this run), and the
// frame time, the render scale the renderer asks for and the one the last frame drew at, the last
// physics step's time and the number of balls in play.
//
// F1 toggles it, and so does a third finger landing while two are down on a touch screen. While it
// is closed it draws nothing, costs nothing and takes no event but its own toggles; while open it
// takes the pointer and keyboard events that land on it, and the game gets the rest.
// Create it once the window's GL context is current; main thread only.
class DeveloperPanel
{
public:
    // `renderer` (may be null) is only read, for the render scale; it must outlive the panel.
    DeveloperPanel(SDL_Window* window, void* glContext, const Renderer* renderer = nullptr);
    ~DeveloperPanel();
    DeveloperPanel(const DeveloperPanel&) = delete;
    DeveloperPanel& operator=(const DeveloperPanel&) = delete;

    // True when the panel used the event and the game must not see it.
    bool HandleEvent(const SDL_Event& event);
    // Draws the panel into the current frame when open; call once per frame.
    void Draw(World& world);

    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }

private:
    void DrawOptions();
    void DrawStats(World& world, float frameSeconds);

    SDL_Window* m_window = nullptr;
    const Renderer* m_renderer = nullptr;
    bool m_open = false;
    float m_smoothedFrameSeconds = 0.0f;
    unsigned long long m_lastCounter = 0;
};

} // namespace tw
