#pragma once

#include "app/UIScript.h"
#include "platform/core/WorldSystem.h"
#include "platform/math/Vector2.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tw
{

class GameObject;
class InputSystem;
class UIController;

// Runs a UIScript on the frames of a world, as a system added after the input system and before the
// UI system, whose event system takes this frame's pointer at the frame's start. It waits for
// the game to boot (the game controller loaded and, for a controller from the boot scene, its first
// screen shown), then runs the steps in order. Pointer and key input goes through the input system
// as raw events, so the event system and the game see what a player's mouse and keyboard would
// make; a click is refused when another raycast target (a popup, a panel) lies over the target at
// its centre.
//
// Timing: a step starts at the beginning of a frame and sees the state the previous frames left.
// Input goes out at the start of its frame: a click is the button down in one frame and up in the
// next, and the step after it starts a frame later, once the click has been handled. A click (and a
// press) first waits until its target has stopped moving: the pointer goes down once the target's
// centre is where it was a frame before, so a popup still sliding in is clicked where it comes to
// rest, never left behind by the release; a target still moving after SETTLE_TIMEOUT fails the line. Waits
// count the unscaled time of the frames that have ended (the run's own clock: --dt headless, real frame
// time in a window), so they also pass while the game is paused, and a step after `wait S` sees S seconds
// of tweens and timers run however long the frames took. A screenshot is taken at the end of its frame,
// after the frame was drawn.
//
// Output, one line each: "ui-script screenshot FILE" per picture taken, the dump (its first line
// "ui-script dump of <root>", then an indented line per active object), and at the end
// "ui-script ok <N> steps", or at the first failing step "ui-script failed at line <n>: <why>" (a
// wait that ran out says what it saw: the screen, the popup, a screen fade under way),
// after which nothing more runs. The owner reads Finished and ExitCode
// after every frame and ends the run.
class UIScriptRunner : public WorldSystem
{
public:
    static constexpr float BOOT_TIMEOUT = 60.0f;
    static constexpr float SETTLE_TIMEOUT = 5.0f; // seconds a click waits for its target to stop
    static constexpr float SETTLED_PIXELS = 0.5f; // the most a stopped target moves in a frame

    using Output = std::function<void(std::string_view line)>;
    // Writes a PNG of the frame just drawn; false with a reason when it cannot.
    using Screenshot = std::function<bool(const std::filesystem::path& file, std::string& error)>;

    // Whether the game has booted far enough for the script to start; by default the game controller
    // has loaded and, unless it was created on demand, shown its first screen, and a UI exists.
    using Ready = std::function<bool(World&)>;

    // An empty output prints to stdout; an empty screenshot function fails every screenshot step.
    UIScriptRunner(UIScript script, InputSystem& input, Output output, Screenshot screenshot,
                   Ready ready = {});

    void BeginFrame(World& world) override;
    void EndOfFrame(World& world) override;

    bool Finished() const { return m_finished; }
    // 0 when every step passed, 1 otherwise.
    int ExitCode() const { return m_exitCode; }
    // The run ended before the script did (the window was closed, --frames ran out): fails the
    // current line.
    void Abort(std::string_view why);

    // Lines "path [clickable] \"text\"" for every active object below the UI root, depth first.
    static std::string DumpTree(const GameObject& uiRoot);
    // What a wait that ran out saw: the screen, the popup, a screen fade under way.
    static std::string DescribeUI(const UIController& ui);

private:
    enum class Outcome
    {
        Done,
        Waiting,
        Failed
    };

    static bool GameBooted(World& world);
    Outcome Run(World& world, const UIScript::Step& step, float dt);
    Outcome Fail(std::string why);
    Outcome RunClick(World& world, const UIScript::Step& step, float dt);
    Outcome RunKey(const UIScript::Step& step);
    Outcome RunWaitFor(bool reached, const UIScript::Step& step, const char* what, float dt,
                       const UIController& ui);
    void Finish(int exitCode, std::string line);
    UIController* Controller(World& world) const;

    UIScript m_script;
    InputSystem& m_input;
    Output m_output;
    Screenshot m_screenshot;
    Ready m_ready;
    size_t m_next = 0; // the step running or about to start
    bool m_stepStarted = false;
    int m_stepPhase = 0;        // progress of a multi-frame step
    float m_stepElapsed = 0;    // unscaled seconds since the step started
    float m_endedFrameTime = 0; // unscaled seconds of the frames ended since the last BeginFrame
    Vector2 m_pointer;          // a click's target centre last frame, then where its pointer went down
    std::string m_pendingScreenshot;
    float m_bootElapsed = 0;
    bool m_booted = false;
    bool m_finished = false;
    int m_exitCode = 0;
};

} // namespace tw
