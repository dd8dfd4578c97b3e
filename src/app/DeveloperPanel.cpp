/*
 * Feeds SDL events and per-frame data into a Dear ImGui window laid over the game's picture. An
 * event is first tested as a toggle, then, while the panel is open, handed to ImGui, whose capture
 * flags decide whether the game still gets it. Each draw measures the time since the previous one,
 * shows statistics and lets the widgets write straight into the shared DebugOptions. The
 * constructor sets up the ImGui context and its two backends, which event handling and drawing
 * rely on.
 */
#include "app/DeveloperPanel.h"

#include "balls/BallController.h"
#include "debug/DebugOptionTable.h"
#include "debug/DebugOptions.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <string>

namespace tw
{

namespace
{
bool IsToggle(const SDL_Event& event)
{
    // Key repeats are ignored, otherwise holding F1 would keep flipping the panel open and shut.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F1)
    {
        return true;
    }
    // The count covers the fingers now down on the device that sent the event, so a third finger
    // toggles but a second or fourth does not.
    return event.type == SDL_FINGERDOWN && SDL_GetNumTouchFingers(event.tfinger.touchId) == 3;
}

bool IsPointerEvent(Uint32 type)
{
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP ||
           type == SDL_FINGERMOTION;
}

bool IsKeyboardEvent(Uint32 type)
{
    // Text input is listed beside the key events because SDL reports a typed character as both.
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT;
}
} // namespace

DeveloperPanel::DeveloperPanel(SDL_Window* window, void* glContext, const Renderer* renderer)
    : m_window(window), m_renderer(renderer)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the panel keeps no file of its own
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DeveloperPanel::~DeveloperPanel()
{
    // Both backends keep their data in the ImGui context, so they shut down before it is
    // destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DeveloperPanel::HandleEvent(const SDL_Event& event)
{
    if (IsToggle(event))
    {
        m_open = !m_open;
        return event.type == SDL_KEYDOWN; // the third finger is still the player's touch
    }
    if (!m_open)
    {
        return false;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui works out the capture flags in NewFrame, so they reflect the last drawn frame rather
    // than this event.
    return (IsPointerEvent(event.type) && io.WantCaptureMouse) ||
           (IsKeyboardEvent(event.type) && io.WantCaptureKeyboard);
}

void DeveloperPanel::Draw(World& world)
{
    // Timed between the panel's own draws, so fixed-step runs show the real cost of a frame too.
    const Uint64 now = SDL_GetPerformanceCounter();
    // Zero marks the first call, which has no earlier draw to measure from.
    const float frameSeconds = m_lastCounter == 0
                                   ? 0.0f
                                   : static_cast<float>(static_cast<double>(now - m_lastCounter) /
                                                        static_cast<double>(SDL_GetPerformanceFrequency()));
    // Stored even while the panel is closed, so reopening it does not count the whole closed
    // period as one long frame.
    m_lastCounter = now;
    if (!m_open)
    {
        return;
    }
    // Both backends start their frame before ImGui::NewFrame, which uses the display size and
    // input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer options (F1)", &m_open))
    {
        DrawStats(world, frameSeconds);
        DrawOptions();
    }
    // End must match Begin even when Begin returns false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    glViewport(0, 0, width, height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DeveloperPanel::DrawStats(World& world, float frameSeconds)
{
    // A light low-pass so the figure can be read while it changes every frame.
    m_smoothedFrameSeconds =
        m_smoothedFrameSeconds == 0.0f ? frameSeconds : m_smoothedFrameSeconds * 0.9f + frameSeconds * 0.1f;
    // Each new frame weighs a tenth: from 16 ms, a single 26 ms frame moves the figure to 16 * 0.9
    // + 26 * 0.1 = 17 ms. The first draw can still hold zero, hence the guard on the division.
    ImGui::Text("frame %.2f ms (%.0f fps)", m_smoothedFrameSeconds * 1000.0f,
                m_smoothedFrameSeconds > 0.0f ? 1.0f / m_smoothedFrameSeconds : 0.0f);
    if (m_renderer)
    {
        ImGui::Text("render scale %.2f (%s; last frame %.2f)", m_renderer->RenderScale(),
                    m_renderer->DynamicResolutionOn() ? "dynamic" : "fixed", m_renderer->Stats().renderScale);
    }
    if (const PhysicsSystem* physics = PhysicsSystem::For(world))
    {
        ImGui::Text("physics step %.3f ms", physics->LastStepSeconds() * 1000.0);
    }
    const BallController* balls = world.FindFirstObjectOfType<BallController>();
    ImGui::Text("balls in play %d", balls ? balls->ActiveCount() : 0);
    ImGui::Separator();
}

void DeveloperPanel::DrawOptions()
{
    DebugOptions& options = DebugOptions::Current();
    for (std::string_view category : DebugOptionCategories())
    {
        const std::string title = category.empty() ? std::string("AR post effects") : std::string(category);
        if (!ImGui::CollapsingHeader(title.c_str(),
                                     category == "Gameplay" ? ImGuiTreeNodeFlags_DefaultOpen : 0))
        {
            // This leaves before BeginDisabled, so a closed header needs no matching EndDisabled.
            continue;
        }
        const std::string_view unavailable = options.Unavailable(category);
        if (!unavailable.empty())
        {
            ImGui::TextDisabled("%.*s", static_cast<int>(unavailable.size()), unavailable.data());
            ImGui::BeginDisabled();
        }
        for (const DebugOption& option : DebugOptionTable())
        {
            if (option.category != category)
            {
                continue;
            }
            // The label is also the widget's ImGui id, and a collapsing header adds no id scope,
            // so names must differ across open categories.
            const std::string label(option.name);
            switch (option.kind)
            {
            case DebugOption::Kind::Bool:
            {
                bool value = option.get(options) != 0.0f;
                if (ImGui::Checkbox(label.c_str(), &value))
                {
                    option.set(options, value ? 1.0f : 0.0f);
                }
                break;
            }
            case DebugOption::Kind::Float:
            {
                float value = option.get(options);
                // The step buttons move by the increment, or by four times it with Ctrl held: 0.5
                // gives 0.5 and 2.0.
                if (ImGui::InputFloat(label.c_str(), &value, option.increment, option.increment * 4.0f,
                                      "%.2f"))
                {
                    // The field accepts any typed number, so the value goes through Legalise
                    // before it is stored.
                    option.set(options, option.Legalise(value));
                }
                break;
            }
            case DebugOption::Kind::Int:
            {
                int value = static_cast<int>(option.get(options));
                if (ImGui::InputInt(label.c_str(), &value, static_cast<int>(option.increment)))
                {
                    option.set(options, option.Legalise(static_cast<float>(value)));
                }
                break;
            }
            case DebugOption::Kind::Language:
            {
                int value = static_cast<int>(option.get(options));
                const auto names = DebugOptions::LanguageTableNames();
                if (ImGui::Combo(label.c_str(), &value, names.data(), static_cast<int>(names.size())))
                {
                    option.set(options, option.Legalise(static_cast<float>(value)));
                }
                break;
            }
            case DebugOption::Kind::Action:
                if (ImGui::Button(label.c_str()))
                {
                    option.run(options);
                }
                break;
            }
        }
        if (!unavailable.empty())
        {
            ImGui::EndDisabled();
        }
    }
}

} // namespace tw
