/*
 * Records a level run into a Replay or plays one back, depending on the mode. Level events drive
 * the life cycle: init fixes the step that times are counted from, reset takes a snapshot of
 * element colours, and success or fail ends the run. In between, BeginFrame feeds due events to
 * the game when playing, and LateFrame compares the game's state with what it last saw and appends
 * the differences when recording. The end either writes the file or compares the outcome with the
 * recorded one. Once m_finished is set, both frame methods do nothing.
 */
#include "game/ReplaySystem.h"

#include "data/GameData.h"
#include "data/LevelData.h"
#include "data/SceneData.h"
#include "elements/InteractiveElement.h"
#include "elements/InteractiveElementController.h"
#include "game/GameController.h"
#include "level/Level.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tutorials/Tutorials.h"
#include "ui/screens/InteractiveElementButton.h"

#include <cmath>
#include <cstdio>

namespace tw
{

namespace
{
using Type = InteractiveElement::InteractiveElementType;

// The index is shared with m_pressed, so the order ties each colour to its remembered state. Blue
// comes first, so when both change in one frame its event is written first.
constexpr Type BUTTONS[2] = {Type::Blue, Type::Red};
// Replays compare time left to the hundredth they store.
constexpr float TIME_TOLERANCE = 0.011f;

// A recorded press lands where the player's would: on the HUD's button of that colour, so the
// button's own listeners (the tutorials) hear it too. A world without the HUD (tools, tests
// without a UI) hands it to the element controller directly.
void PressOrRelease(InteractiveElementController& controller, Type type, bool press)
{
    if (InteractiveElementButton* button = InteractiveElementButton::FindActive(type))
    {
        press ? button->OnDown() : button->OnUp();
        return;
    }
    press ? controller.Pressed(type) : controller.Released(type);
}
} // namespace

ReplaySystem::ReplaySystem(Mode mode, std::filesystem::path file, Replay replay)
    : m_mode(mode), m_file(std::move(file)), m_replay(std::move(replay))
{
    // The callbacks capture this, so the object has to stay at its address while it is subscribed.
    // The events are static and report whichever level raises them.
    m_init = Level::OnLevelInit.Subscribe([this](Level& level) { HandleLevelInit(level); });
    m_reset = Level::OnLevelReset.Subscribe([this](Level&) { SnapshotColours(); });
    m_success = Level::OnLevelSuccess.Subscribe([this](Level& level) { HandleLevelEnd(level, true); });
    m_fail = Level::OnLevelFail.Subscribe([this](Level& level) { HandleLevelEnd(level, false); });
}

ReplaySystem::~ReplaySystem() = default;

// Walks from the element up to its root and puts each name in front: "Flipper" becomes
// "Contraption/Flipper". Recording and playback both build paths here, so the strings can be
// compared directly.
std::string ReplaySystem::ElementPath(const InteractiveElement& element)
{
    std::string path;
    for (const Transform* t = &element.GetTransform(); t; t = t->Parent())
    {
        path = t->GetGameObject().Name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

void ReplaySystem::HandleLevelInit(Level& level)
{
    // m_startStep is negative until the first level announces itself.
    if (m_startStep >= 0)
    {
        return; // one level per replay
    }
    m_startStep = level.GetGameObject().GetWorld().Clock().fixedStepCount;
    if (m_mode == Mode::Record && level.Data() && level.Data()->GetSceneData())
    {
        m_replay.level = level.Data()->GetSceneData()->Scene().Name;
    }
}

// Returns -1 while no level has started, which callers test for. With a start at step 120, a clock
// reading of 360 gives 240.
int ReplaySystem::StepsSinceStart(const World& world) const
{
    return m_startStep < 0 ? -1 : world.Clock().fixedStepCount - m_startStep;
}

void ReplaySystem::SnapshotColours()
{
    // The list is rebuilt from nothing, so colours that a reset put in place become the new
    // baseline and are not recorded as touches.
    m_colours.clear();
    if (InteractiveElementController* controller = InteractiveElementController::Instance())
    {
        for (const auto& ref : controller->Elements())
        {
            if (const InteractiveElement* element = ref.Get())
            {
                m_colours.emplace_back(ElementPath(*element), static_cast<int>(element->ElementType()));
            }
        }
    }
}

// Looked up once, when the boot has built the UI (a run without the layer looks no further).
Tutorials* ReplaySystem::FindTutorials()
{
    // Before the level starts or the boot completes, the search is postponed and null is returned.
    // The flag is set even when nothing is found, so the search through the world's objects runs
    // once.
    if (!m_tutorialsSearched && m_startStep >= 0 && World::HasCurrent())
    {
        const GameController* controller = GameController::Instance();
        if (controller && controller->Loaded())
        {
            m_tutorials = World::Current().FindFirstObjectOfType<Tutorials>(true);
            m_tutorialsSearched = true;
        }
    }
    return m_tutorials.Get();
}

// Once the level has announced itself the game controller exists; its tutorial progress follows a
// few boot frames later, long before the countdown ends.
void ReplaySystem::HoldTutorialProgress()
{
    GameController* controller = GameController::Instance();
    GameData* gameData = controller ? controller->GetGameData() : nullptr;
    TutorialData* tutorials = gameData ? gameData->GetTutorialData() : nullptr;
    // m_tutorialHeld stays false here, so BeginFrame tries again on the next frame.
    if (!tutorials)
    {
        return;
    }
    // The default covers a replay that names no tutorial: progress is held as if all were
    // complete, so none shows.
    TutorialData::Type next = TutorialData::Type::AllTutorialsComplete;
    if (!m_replay.tutorial.empty() && !TutorialData::TryParseType(m_replay.tutorial, next))
    {
        Log::Error(Concat(m_file.string(), ": no tutorial is named '", m_replay.tutorial,
                          "'; the replay plays without one"));
        // Set again because the failed parse was handed this variable and may have changed it.
        next = TutorialData::Type::AllTutorialsComplete;
    }
    tutorials->HoldForReplay(next);
    m_tutorialHeld = true;
}

void ReplaySystem::RecordTutorial()
{
    const Tutorials* tutorials = FindTutorials();
    if (!tutorials)
    {
        return;
    }
    // The first tutorial seen in a state other than OUT is kept; a later one does not replace it.
    if (m_replay.tutorial.empty() && tutorials->State() != Tutorials::STATE::OUT)
    {
        m_replay.tutorial = std::string(TutorialData::TypeName(tutorials->Showing()));
    }
}

void ReplaySystem::BeginFrame(World& world)
{
    if (m_mode != Mode::Play || m_finished)
    {
        return;
    }
    const int steps = StepsSinceStart(world);
    if (steps >= 0 && !m_tutorialHeld)
    {
        HoldTutorialProgress();
    }
    // Without a controller the loop does not run, and the waiting events stay queued for a later
    // frame.
    InteractiveElementController* controller = InteractiveElementController::Instance();
    // Plays everything that is due, not just exact matches, because a frame can advance several
    // fixed steps. If the count goes from 238 to 241, an event at 240 still plays, in file order
    // with its neighbours.
    while (steps >= 0 && controller && m_nextEvent < m_replay.events.size() &&
           m_replay.events[m_nextEvent].step <= steps)
    {
        // The index moves on before the event is handled, so one that cannot be carried out is
        // logged or skipped once and not retried.
        const ReplayEvent& event = m_replay.events[m_nextEvent++];
        switch (event.action)
        {
        case ReplayEvent::Action::Press:
        case ReplayEvent::Action::Release:
            PressOrRelease(*controller, event.red ? Type::Red : Type::Blue,
                           event.action == ReplayEvent::Action::Press);
            break;
        case ReplayEvent::Action::Toggle:
        {
            bool found = false;
            for (const auto& ref : controller->Elements())
            {
                if (InteractiveElement* element = ref.Get();
                    element && ElementPath(*element) == event.element)
                {
                    controller->ToggleTypeOfElement(*element);
                    found = true;
                    // The first element with the path is the one recoloured, so siblings that
                    // share a name cannot be told apart.
                    break;
                }
            }
            if (!found)
            {
                Log::Error(
                    Concat(m_file.string(), ": the level has no element '", event.element, "' to recolour"));
            }
            break;
        }
        case ReplayEvent::Action::Tap:
            if (Tutorials* tutorials = FindTutorials())
            {
                tutorials->TapMessage();
            }
            break;
        }
    }
}

void ReplaySystem::LateFrame(World& world)
{
    if (m_mode != Mode::Record || m_finished)
    {
        return;
    }
    const int steps = StepsSinceStart(world);
    InteractiveElementController* controller = InteractiveElementController::Instance();
    if (steps < 0 || !controller)
    {
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        const bool pressed = controller->IsPressed(BUTTONS[i]);
        // An event is written when the state differs from the last one seen, so holding a button
        // for many frames gives one press and, later, one release. A press and release that both
        // fall between two looks leave no event.
        if (pressed != m_pressed[i])
        {
            m_pressed[i] = pressed;
            m_replay.events.push_back({steps,
                                       pressed ? ReplayEvent::Action::Press : ReplayEvent::Action::Release,
                                       BUTTONS[i] == Type::Red,
                                       {}});
        }
    }
    RecordTutorial();
    if (const Tutorials* tutorials = FindTutorials())
    {
        // m_taps counts the taps already recorded. If it is 2 and the tutorials report 4, two tap
        // events are added at this step.
        for (; m_taps < tutorials->TapCount(); ++m_taps)
        {
            m_replay.events.push_back({steps, ReplayEvent::Action::Tap, false, {}});
        }
    }
    for (const auto& ref : controller->Elements())
    {
        const InteractiveElement* element = ref.Get();
        if (!element)
        {
            continue;
        }
        const std::string path = ElementPath(*element);
        const int colour = static_cast<int>(element->ElementType());
        for (auto& [knownPath, knownColour] : m_colours)
        {
            // Comparing with the last known colour gives one toggle per observed change. An
            // element whose path is not in the snapshot has nothing to compare with and gives no
            // event.
            if (knownPath == path && knownColour != colour)
            {
                knownColour = colour;
                m_replay.events.push_back({steps, ReplayEvent::Action::Toggle, false, path});
            }
        }
    }
}

void ReplaySystem::HandleLevelEnd(Level& level, bool success)
{
    // The first end counts; a later success or fail event leaves the result as it is.
    if (m_finished)
    {
        return;
    }
    m_finished = true;
    const LevelData* data = level.Data();
    // A level that overran its time by a fraction would give a negative value, which is stored as
    // 0.
    const float timeLeft = std::max(0.0f, level.TimeLeft());
    // A failed run, or a level without data, gets NoMedal whatever time is left.
    const ReplayResult result{success, timeLeft,
                              LevelData::MedalName(success && data
                                                       ? data->DetermineMedalFromTimeLeft(timeLeft)
                                                       : LevelData::Medal::NoMedal)};
    if (m_mode == Mode::Record)
    {
        m_replay.result = result;
        Write();
        return;
    }
    // With no recorded result there is nothing to differ from, so the run counts as matched.
    if (!m_replay.result)
    {
        m_matched = true;
        return;
    }
    const ReplayResult& expected = *m_replay.result;
    // A recorded 12.37 matches a played 12.374, which is 0.004 away, but not 12.39, which is 0.02
    // away. The medal is not compared.
    m_matched = expected.success == result.success &&
                std::fabs(expected.timeLeft - result.timeLeft) <= TIME_TOLERANCE;
    char line[160];
    std::snprintf(line, sizeof(line), "recorded %s time_left=%.2f, played %s time_left=%.2f",
                  expected.success ? "success" : "fail", expected.timeLeft,
                  result.success ? "success" : "fail", result.timeLeft);
    if (m_matched)
    {
        Log::Info(Concat("replay ", m_file.string(), " ended as recorded (", line, ")"));
    }
    else
    {
        Log::Error(Concat("replay ", m_file.string(), " did not end as recorded: ", line));
    }
}

// A failed save is logged and returned as false; the recording stays in memory.
bool ReplaySystem::Write()
{
    std::string error;
    if (!m_replay.Save(m_file, error))
    {
        Log::Error(error);
        return false;
    }
    Log::Info(Concat("replay written to ", m_file.string()));
    return true;
}

} // namespace tw
