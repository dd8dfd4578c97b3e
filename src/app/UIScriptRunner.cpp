/*
 * Steps a parsed script through game frames and drives the game with synthetic input events.
 * EndOfFrame banks the time of each frame; BeginFrame takes it, polls readiness until the game has
 * booted, then hands the current step to Run, which passes multi-frame steps on to RunClick,
 * RunKey or RunWaitFor. Done moves on to the next step within the same frame, while Waiting
 * resumes the step on the next one. m_stepPhase and m_stepElapsed serve every kind of step, so
 * they are reset as each one starts. Failures go through Fail to Finish, which sets m_finished and
 * the exit code; from then on BeginFrame and Abort do nothing.
 */
#include "app/UIScriptRunner.h"

#include "game/GameController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "ui/UIController.h"
#include "ui/UITreeQuery.h"

#include <cstdio>
#include <utility>

namespace tw
{

namespace
{
// Slack for summed float frame times: sixty frames of 1/60 s can add up to just under 1, and
// without it `wait 1` would last one frame more.
constexpr float TIME_EPSILON = 1e-4f;
} // namespace

// A script that did not parse ends the run here, so Finished is already true before the first
// frame and no step ever starts.
UIScriptRunner::UIScriptRunner(UIScript script, InputSystem& input, Output output, Screenshot screenshot,
                               Ready ready)
    : m_script(std::move(script)), m_input(input), m_output(std::move(output)),
      m_screenshot(std::move(screenshot)),
      m_ready(ready ? std::move(ready) : Ready(&UIScriptRunner::GameBooted))
{
    // Must be settled before the parse check below, because Finish calls m_output without testing
    // it. Each line is flushed so that a reader on a pipe sees it at once.
    if (!m_output)
    {
        m_output = [](std::string_view line)
        {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
    }
    if (!m_script.Ok())
    {
        Finish(1, Concat("ui-script failed at line ", m_script.ErrorLine(), ": ", m_script.Error()));
    }
}

// Looked up afresh on each use rather than kept, so no pointer outlives a UI that was torn down
// between frames. The result can be null.
UIController* UIScriptRunner::Controller(World& world) const
{
    return world.FindFirstObjectOfType<UIController>();
}

// A UI controller is part of being ready because Run fails most UI commands at once when there is
// none, instead of waiting for it.
bool UIScriptRunner::GameBooted(World& world)
{
    const GameController* game = world.FindFirstObjectOfType<GameController>();
    return game && game->Loaded() && (GameController::CreatedOnDemand() || game->ShownFirstScreen()) &&
           world.FindFirstObjectOfType<UIController>();
}

void UIScriptRunner::BeginFrame(World& world)
{
    if (m_finished)
    {
        return;
    }
    // The frame that ended since the last step ran: its time is what the game has lived through
    // (tweens and timers advance late in a frame, after this one's steps). Counting the frame that
    // is only starting would end a wait up to a frame early, by a long frame on a loaded machine.
    const float dt = std::exchange(m_endedFrameTime, 0.0f);
    if (!m_booted)
    {
        // The first step starts a frame later, against the UI as that frame drew it.
        m_booted = m_ready(world);
        // Boot time is made of ended frames too, so the first call normally adds 0. Readiness is
        // tested first: a game that gets ready on the very frame the time runs out still passes.
        m_bootElapsed += dt;
        if (!m_booted && m_bootElapsed > BOOT_TIMEOUT)
        {
            // No step has run yet, so the failure is put on the first step's line, or on 0 for an
            // empty script.
            const int line = m_script.Steps().empty() ? 0 : m_script.Steps().front().line;
            Finish(1, Concat("ui-script failed at line ", line, ": the game did not finish booting in ",
                             BOOT_TIMEOUT, " s"));
        }
        return;
    }
    // Steps that are done at once (dump, focus, a passing expect-text, a wait already satisfied)
    // follow one another within a single frame; the loop leaves only on a step that waits or
    // fails, or at the end.
    while (m_next < m_script.Steps().size())
    {
        const UIScript::Step& step = m_script.Steps()[m_next];
        const bool starting = !m_stepStarted;
        if (starting)
        {
            m_stepStarted = true;
            m_stepPhase = 0;
            m_stepElapsed = 0.0f;
        }
        // A step that starts now gets 0, since the ended frame belonged to the step before it.
        // With frames of 0.25 s, `wait 1` sees 0, 0.25, 0.5, 0.75 and 1.0 and is done on its fifth
        // call; the next step then starts in that same frame, again with 0.
        const Outcome outcome = Run(world, step, starting ? 0.0f : dt);
        if (outcome != Outcome::Done || m_finished)
        {
            return;
        }
        ++m_next;
        m_stepStarted = false;
    }
    // Reached once every step is done; an empty script ends here too, as a success with 0 steps.
    Finish(0, Concat("ui-script ok ", m_script.Steps().size(), " steps"));
}

void UIScriptRunner::EndOfFrame(World& world)
{
    // Added before the early return below, so time is banked on frames without a screenshot as
    // well. BeginFrame sets the sum back to 0 when it takes it.
    m_endedFrameTime += world.Clock().unscaledDeltaTime;
    if (m_pendingScreenshot.empty() || m_finished)
    {
        return;
    }
    // Taking the request clears it, so one screenshot step writes one picture and not another at
    // the end of each later frame.
    const std::string file = std::exchange(m_pendingScreenshot, {});
    std::string error;
    if (!m_screenshot)
    {
        error =
            "screenshots need a renderer: run without --headless (SDL_VIDEODRIVER=offscreen renders without "
            "a display)";
    }
    else if (!m_screenshot(file, error) && error.empty())
    {
        // An empty error means success below, so a writer that returns false without a reason is
        // given one here.
        error = Concat("cannot write ", file);
    }
    if (!error.empty())
    {
        // The screenshot step is still waiting at this point, so m_next has not moved and the
        // failure names its line.
        Fail(std::move(error));
        return;
    }
    m_output(Concat("ui-script screenshot ", file));
}

// Does nothing once the run has ended, so closing the window after the last step cannot turn a
// success into a failure.
void UIScriptRunner::Abort(std::string_view why)
{
    if (m_finished)
    {
        return;
    }
    Fail(std::string(why));
}

// Names the line of the current step, the last step's line when m_next is past the end, or 0 for
// an empty script. It returns Failed so that a step can end with `return Fail(...)`.
UIScriptRunner::Outcome UIScriptRunner::Fail(std::string why)
{
    const int line = m_next < m_script.Steps().size() ? m_script.Steps()[m_next].line
                     : m_script.Steps().empty()       ? 0
                                                      : m_script.Steps().back().line;
    Finish(1, Concat("ui-script failed at line ", line, ": ", why));
    return Outcome::Failed;
}

void UIScriptRunner::Finish(int exitCode, std::string line)
{
    // The state is set before the line goes out, so an output function that looks at the runner
    // already sees it finished.
    m_finished = true;
    m_exitCode = exitCode;
    m_output(line);
}

UIScriptRunner::Outcome UIScriptRunner::RunWaitFor(bool reached, const UIScript::Step& step, const char* what,
                                                   float dt, const UIController& ui)
{
    // Checked before the clock, so a state that arrives on the last frame still counts. With a
    // time-out of 1 s and frames of 0.5 s, the step still waits at 1.0 and fails at 1.5.
    if (reached)
    {
        return Outcome::Done;
    }
    m_stepElapsed += dt;
    if (m_stepElapsed > step.seconds + TIME_EPSILON)
    {
        return Fail(Concat("timed out after ", step.seconds, " s waiting for ", what, " ", step.text, " (",
                           DescribeUI(ui), ")"));
    }
    return Outcome::Waiting;
}

// NumScreens stands for no current screen, and a missing Popups object reads as no popup. The
// running fade and the visible fade panel are reported separately, as either can be true without
// the other being tested.
std::string UIScriptRunner::DescribeUI(const UIController& ui)
{
    const UIController::ScreenType screen = ui.CurrentScreen();
    std::string seen = screen == UIController::ScreenType::NumScreens
                           ? std::string("no screen is shown")
                           : Concat("the screen is ", UIController::ScreenTypeName(screen));
    const Popups* popups = ui.GetPopups();
    seen += popups && popups->Showing()
                ? Concat(", the popup ", Popups::TypeName(popups->CurrentType()), " shows")
                : std::string(", no popup shows");
    if (ui.FadeRunning())
    {
        seen += ", a screen fade is under way";
    }
    if (ui.FadePanelIsVisible())
    {
        seen += Concat(", the fade panel is at alpha ", ui.FadePanelAlpha());
    }
    return seen;
}

UIScriptRunner::Outcome UIScriptRunner::Run(World& world, const UIScript::Step& step, float dt)
{
    using Command = UIScript::Command;
    UIController* ui = Controller(world);
    // These four commands never touch ui, so they also work without a UI. Every other case
    // dereferences it unchecked; a new command that needs the UI must stay out of this list.
    if (!ui && step.command != Command::Wait && step.command != Command::Key &&
        step.command != Command::Screenshot && step.command != Command::Focus)
    {
        return Fail("there is no UI");
    }
    switch (step.command)
    {
    case Command::Wait:
        m_stepElapsed += dt;
        return m_stepElapsed + TIME_EPSILON >= step.seconds ? Outcome::Done : Outcome::Waiting;
    case Command::WaitScreen:
        return RunWaitFor(static_cast<int>(ui->CurrentScreen()) == step.value, step, "the screen", dt, *ui);
    case Command::WaitPopup:
    {
        const Popups* popups = ui->GetPopups();
        const bool showing =
            popups && popups->Showing() && static_cast<int>(popups->CurrentType()) == step.value;
        return RunWaitFor(showing, step, "the popup", dt, *ui);
    }
    case Command::Click:
    case Command::ClickText:
    case Command::Press:
        return RunClick(world, step, dt);
    case Command::Key:
        return RunKey(step);
    case Command::ExpectText:
    {
        // The text is looked for once, in the frame the step starts, with no time-out: a script
        // has to wait for the screen or popup first. The match is a case-sensitive substring, so
        // \"Play\" is found in \"Play again\".
        std::string why;
        const GameObject* target = UITreeQuery::FindPath(ui->GetGameObject(), step.path, why);
        if (!target)
        {
            return Fail(why);
        }
        const std::vector<std::string> texts = UITreeQuery::ActiveTexts(*target);
        for (const std::string& text : texts)
        {
            if (text.find(step.text) != std::string::npos)
            {
                return Outcome::Done;
            }
        }
        // Lists every text that was seen, each in quotes and separated by commas, so the failure
        // line shows what was there instead.
        std::string found;
        for (const std::string& text : texts)
        {
            found += Concat(found.empty() ? "" : ", ", "\"", text, "\"");
        }
        return Fail(Concat("no text under ", step.path, " contains \"", step.text, "\" (",
                           found.empty() ? std::string("it has no text") : "found " + found, ")"));
    }
    case Command::Screenshot:
        // Waiting for one frame lets EndOfFrame take the picture before the next step can change
        // anything. If writing fails, the run is finished there and this step is not resumed.
        if (m_stepPhase == 0)
        {
            m_pendingScreenshot = step.path;
            m_stepPhase = 1;
            return Outcome::Waiting;
        }
        return Outcome::Done;
    case Command::Dump:
        m_output(DumpTree(ui->GetGameObject()));
        return Outcome::Done;
    case Command::Focus:
        world.SendApplicationFocus(step.focused);
        return Outcome::Done;
    case Command::NumCommands:
        break;
    }
    return Fail("unknown command");
}

// Phases 0 and 1 find the target and wait for it to settle, phase 2 has the button down, and phase
// 3 means it was released. Each change of phase returns Waiting, so the game gets a frame between
// them.
UIScriptRunner::Outcome UIScriptRunner::RunClick(World& world, const UIScript::Step& step, float dt)
{
    using Command = UIScript::Command;
    if (m_stepPhase <= 1)
    {
        UIController* ui = Controller(world);
        std::string why;
        // Searched again on every frame, because the tree may have changed since the last one and
        // a kept pointer could be stale.
        GameObject* target = step.command == Command::ClickText
                                 ? UITreeQuery::FindClickableWithText(ui->GetGameObject(), step.text, why)
                                 : UITreeQuery::FindPath(ui->GetGameObject(), step.path, why);
        if (!target)
        {
            return Fail(why);
        }
        const std::string name = step.command == Command::ClickText
                                     ? UITreeQuery::PathOf(ui->GetGameObject(), *target)
                                     : step.path;
        if (!target->ActiveInHierarchy())
        {
            return Fail(Concat(name, " is inactive"));
        }
        if (!UITreeQuery::IsClickable(*target))
        {
            return Fail(Concat(name, " is not clickable"));
        }
        const auto centre = UITreeQuery::ScreenCentre(*target);
        if (!centre)
        {
            return Fail(Concat(name, " is not on a canvas"));
        }
        // A target still sliding in would leave the pointer before the release and lose the click:
        // the pointer goes down once its centre stayed put from one frame to the next.
        const bool still = m_stepPhase == 1 && (*centre - m_pointer).Magnitude() <= SETTLED_PIXELS;
        if (!still)
        {
            m_stepElapsed += dt;
            if (m_stepPhase == 1 && m_stepElapsed > SETTLE_TIMEOUT + TIME_EPSILON)
            {
                return Fail(Concat(name, " kept moving for ", SETTLE_TIMEOUT, " s"));
            }
            m_pointer = *centre;
            m_stepPhase = 1;
            return Outcome::Waiting;
        }
        const GameObject* hit = UITreeQuery::HitAt(world, *centre);
        if (!hit)
        {
            return Fail(Concat(name, " does not catch the pointer at its centre (no raycast target there)"));
        }
        // A hit on a child counts as a hit on the target, such as a label drawn over its button.
        if (hit != target && !UITreeQuery::IsBelow(*hit, *target))
        {
            return Fail(Concat(name, " is covered at its centre by ",
                               UITreeQuery::PathOf(ui->GetGameObject(), *hit)));
        }
        m_pointer = *centre;
        // The move goes first so that the pointer is already over the target when the button goes
        // down.
        m_input.Handle(InputEvent::MouseMove(m_pointer));
        m_input.Handle(InputEvent::MouseDown(MouseButton::Left, m_pointer));
        // Restarted so that a press is timed from the button going down and not from the settling
        // before it.
        m_stepElapsed = 0.0f;
        m_stepPhase = 2;
        return Outcome::Waiting;
    }
    if (m_stepPhase == 2)
    {
        m_stepElapsed += dt;
        // Only a press holds on; a click is released on the frame after the button went down. With
        // frames of 0.25 s, `press PATH 1` is released on the fourth frame after.
        if (step.command == Command::Press && m_stepElapsed + TIME_EPSILON < step.seconds)
        {
            return Outcome::Waiting;
        }
        // A target that is still shown must still be under the pointer, or the release is lost
        // and the click never happens; one that went away on the press has done its work.
        if (UIController* ui = Controller(world))
        {
            std::string why;
            GameObject* target = step.command == Command::ClickText
                                     ? UITreeQuery::FindClickableWithText(ui->GetGameObject(), step.text, why)
                                     : UITreeQuery::FindPath(ui->GetGameObject(), step.path, why);
            const GameObject* hit =
                target && target->ActiveInHierarchy() ? UITreeQuery::HitAt(world, m_pointer) : nullptr;
            if (hit && hit != target && !UITreeQuery::IsBelow(*hit, *target))
            {
                // The button is let go even though the step fails, so the game is not left with it
                // held down.
                m_input.Handle(InputEvent::MouseUp(MouseButton::Left, m_pointer));
                return Fail(Concat(UITreeQuery::PathOf(ui->GetGameObject(), *target),
                                   " left the pointer before the release, which landed on ",
                                   UITreeQuery::PathOf(ui->GetGameObject(), *hit)));
            }
        }
        m_input.Handle(InputEvent::MouseUp(MouseButton::Left, m_pointer));
        m_stepPhase = 3;
        // One more frame, so that the release is handled before the next step looks at the UI.
        return Outcome::Waiting;
    }
    return Outcome::Done;
}

// A tap spans two frames, down in one and up in the next, so that the game sees the key held for a
// frame. Down and up send their single event and finish a frame later; a key held with down stays
// down until the script sends its up.
UIScriptRunner::Outcome UIScriptRunner::RunKey(const UIScript::Step& step)
{
    switch (step.keyAction)
    {
    case UIScript::KeyAction::Down:
    case UIScript::KeyAction::Up:
        if (m_stepPhase == 0)
        {
            m_input.Handle(step.keyAction == UIScript::KeyAction::Down ? InputEvent::KeyDown(step.key)
                                                                       : InputEvent::KeyUp(step.key));
            m_stepPhase = 1;
            return Outcome::Waiting;
        }
        return Outcome::Done;
    case UIScript::KeyAction::Tap:
    case UIScript::KeyAction::NumActions:
        break;
    }
    if (m_stepPhase == 0)
    {
        m_input.Handle(InputEvent::KeyDown(step.key));
        m_stepPhase = 1;
        return Outcome::Waiting;
    }
    if (m_stepPhase == 1)
    {
        m_input.Handle(InputEvent::KeyUp(step.key));
        m_stepPhase = 2;
        return Outcome::Waiting;
    }
    return Outcome::Done;
}

// Builds the whole tree as one string with line breaks inside, so m_output gets it in a single
// call.
std::string UIScriptRunner::DumpTree(const GameObject& uiRoot)
{
    std::string out = Concat("ui-script dump of ", uiRoot.Name());
    UITreeQuery::ForEachActive(uiRoot,
                               [&](const GameObject& obj, const std::string& path)
                               {
                                   out += Concat("\n  ", path);
                                   if (UITreeQuery::IsClickable(obj))
                                   {
                                       out += " [clickable]";
                                   }
                                   // Only the object's own text is shown; a child's text appears
                                   // on the child's line and is not repeated on its parents.
                                   if (const auto text = UITreeQuery::OwnText(obj))
                                   {
                                       out += Concat(" \"", *text, "\"");
                                   }
                               });
    return out;
}

} // namespace tw
