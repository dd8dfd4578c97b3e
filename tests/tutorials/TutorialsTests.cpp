// The tutorial layer driven as the HUD drives it: a level's request goes to ShowNextTutorial, the
// frames run, and the player's actions (a control press, a tap, a recolouring) close the tutorial.
#include "../ui/UITestWorld.h"
#include "data/TutorialData.h"
#include "elements/InteractiveElement.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameStateGuard.h"
#include "support/LogCapture.h"
#include "tutorials/ButtonTutorial.h"
#include "tutorials/ColourTutorial.h"
#include "tutorials/MessageTutorial.h"
#include "tutorials/RenderTutorialTexture.h"
#include "tutorials/Tutorials.h"
#include "tutorials/UpdateTutorialTexture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using Type = TutorialData::Type;
using State = Tutorials::STATE;
// The tests count in shares of this value: each fade takes 0.15 of it, 0.45 s, and the time
// between takes 0.7, 2.1 s, so the fade-out can begin 2.55 s after the start. The run lengths
// below are written out as seconds, and a change here means new ones there.
constexpr float DURATION = 3.0f; // what the level passes
constexpr float FRAME = test::UITestWorld::FRAME;

// A concrete element to stand on a tutorial's target. It adds nothing to InteractiveElement but an
// empty list of sounds, so what the tests see of it is the base's behaviour.
class PlainElement : public InteractiveElement
{
public:
    std::span<const ResourceEntry> AudioResources() const override { return {}; }
    static void Describe(TypeDescriptor<PlainElement>& d) { d.Base<InteractiveElement>(); }
};

// The HUD's corner with the RED control, and the tutorial layer over it, as the HUD template
// lays them out.
constexpr const char* LAYER = R"({"objects": [
  {"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": 2, "name": "HUD", "components": [{"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}}],
     "children": [
      {"id": 3, "name": "Controls", "components": [{"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}}],
       "children": [
        {"id": 4, "name": "RedButton", "components": [{"id": 5, "type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [0, 0], "m_pivot": [0, 0], "m_anchoredPosition": [40, 30], "m_sizeDelta": [200, 120]}},
          {"type": "Image"}, {"type": "InteractiveElementButton", "fields": {"m_elementType": "Red"}}]},
        {"id": 6, "name": "BlueButton", "components": [{"id": 7, "type": "RectTransform", "fields": {"m_anchorMin": [1, 0], "m_anchorMax": [1, 0], "m_pivot": [1, 0], "m_anchoredPosition": [-40, 30], "m_sizeDelta": [200, 120]}},
          {"type": "Image"}, {"type": "InteractiveElementButton", "fields": {"m_elementType": "Blue"}}]}
       ]},
      {"id": 10, "name": "Tutorials", "components": [
         {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
         {"type": "CanvasGroup"},
         {"type": "Tutorials", "fields": {"m_redButtonTutorial": {"ref": 21}, "m_blueButtonTutorial": {"ref": 23},
           "m_powerTutorial": {"ref": 31}, "m_colourTutorial": {"ref": 41}, "m_colourReminderTutorial": {"ref": 51}}}],
       "children": [
        {"id": 20, "name": "RedTutorial", "components": [{"type": "RectTransform", "fields": {"m_sizeDelta": [300, 200]}},
          {"id": 21, "type": "ButtonTutorial", "fields": {"m_button": {"ref": 5}, "m_buttonRoot": {"ref": 61}}}]},
        {"id": 22, "name": "BlueTutorial", "components": [{"type": "RectTransform", "fields": {"m_sizeDelta": [300, 200]}},
          {"id": 23, "type": "ButtonTutorial", "fields": {"m_button": {"ref": 7}, "m_buttonRoot": {"ref": 61}}}]},
        {"id": 30, "name": "Power", "components": [{"type": "RectTransform"},
          {"id": 31, "type": "MessageTutorial", "fields": {"m_tapButton": {"ref": 33}}}],
         "children": [{"name": "Tap", "components": [{"type": "RectTransform"}, {"id": 32, "type": "Image"},
           {"id": 33, "type": "Button", "fields": {"m_targetGraphic": {"ref": 32}}}]}]},
        {"id": 40, "name": "Colour", "components": [{"type": "RectTransform", "fields": {"m_sizeDelta": [400, 400]}},
          {"id": 41, "type": "ColourTutorial", "fields": {"m_targetName": "TutorialTarget", "m_renderToTexture": {"ref": 43}}}],
         "children": [{"name": "Highlight", "components": [{"type": "RectTransform"}, {"type": "Image"},
           {"id": 43, "type": "UpdateTutorialTexture"}]}]},
        {"id": 50, "name": "Reminder", "components": [{"type": "RectTransform"},
          {"id": 51, "type": "MessageTutorial", "fields": {"m_tapButton": {"ref": 53}}}],
         "children": [{"name": "Tap", "components": [{"type": "RectTransform"}, {"id": 52, "type": "Image"},
           {"id": 53, "type": "Button", "fields": {"m_targetGraphic": {"ref": 52}}}]}]},
        {"id": 60, "name": "ButtonRoot", "components": [{"id": 61, "type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}}]}
       ]}
     ]}
  ]}
]})";

// The layer under test, its progress data and a count of the callbacks to the level. A test that
// wants another tutorial than the first calls SetStored before Start. Time moves only when a test
// steps the world.
class TutorialsTest : public ::testing::Test
{
protected:
    TutorialsTest()
    {
        // The registry is shared by the whole process while this constructor runs once for each
        // test, so the type is registered only if an earlier test has not done it.
        if (TypeRegistry::Instance().Find("PlainElement") == nullptr)
        {
            TypeRegistry::Instance().RegisterComponent<PlainElement>("PlainElement");
        }
        // A new store means no stored progress, so the data made below begins at the RED button's
        // tutorial. The store has to be in place before that data is made.
        SettingsStore::Install(std::make_unique<SettingsStore>());
        Camera::SetScreenSize(1280, 720);
        m_data = std::make_unique<TutorialData>();
        ui.Build(LAYER, "UI");
        // The argument true takes in inactive objects. The layer is hidden until a tutorial shows,
        // so a search of active objects alone would not find it.
        m_tutorials = ui.world.FindFirstObjectOfType<Tutorials>(true);
    }
    ~TutorialsTest() override { SettingsStore::Install(nullptr); }

    // Starts the next tutorial as the level's countdown end does; counts the callbacks.
    void Start()
    {
        // The layer gets a bare pointer while the fixture keeps ownership, so m_data has to stay
        // alive and in place for as long as a tutorial runs.
        m_tutorials->ShowNextTutorial(m_data.get(), nullptr, DURATION, [this] { ++m_completions; });
    }
    // The states the tutorial enters during frames of `seconds`, in order.
    std::vector<State> RunStates(float seconds)
    {
        // A state counts only if it still holds when a frame ends. Two states in the result were
        // therefore seen in two different frames.
        std::vector<State> states;
        State last = m_tutorials->State();
        // Time moves in whole frames, so a length that is no multiple of FRAME is rounded up to
        // the next one. The small tolerance keeps the rounding error of the summed floats from
        // adding one frame too many.
        for (float t = 0.0f; t + 1e-5f < seconds; t += FRAME)
        {
            ui.world.Step(FRAME);
            if (m_tutorials->State() != last)
            {
                last = m_tutorials->State();
                states.push_back(last);
            }
        }
        return states;
    }
    // Puts the layer at a chosen tutorial by its stored name. The data object is made anew after
    // the write, so that its progress comes from the store. This frees the old object, whose
    // address Start hands out, so it belongs before Start.
    void SetStored(const char* name)
    {
        SettingsStore::Current().SetString(TutorialData::TUTORIAL_DATA_KEY, name);
        m_data = std::make_unique<TutorialData>();
    }
    // Holds the key down across one frame, so that the frame sees it pressed. The release is
    // handed in after that frame, and no frame follows it here.
    void TapKey(tw::Key key)
    {
        ui.input.Handle(InputEvent::KeyDown(key));
        ui.world.Step(FRAME);
        ui.input.Handle(InputEvent::KeyUp(key));
    }
    // Gives null when the panel wired to that type is no T. The tests use the result directly, so
    // they depend on LAYER pointing each reference at a component of the right class.
    template <typename T> T* Panel(Type type) { return dynamic_cast<T*>(m_tutorials->Get(type)); }
    // The CanvasGroup sits on the same object as the Tutorials component, so this one value shows
    // the fade of the whole layer and not of a single panel.
    float GroupAlpha() const { return m_tutorials->GetGameObject().GetComponent<CanvasGroup>()->Alpha(); }

    test::GameStateGuard guard;
    test::UITestWorld ui;
    std::unique_ptr<TutorialData> m_data;
    Tutorials* m_tutorials = nullptr;
    int m_completions = 0;
};

// The player acts as early as possible, during the fade-in. That separates the two conditions for
// closing: the tutorial is complete, and its time has passed.
TEST_F(TutorialsTest, ATutorialRunsFadeInThenInThenWaitsThenFadesOutOnceComplete)
{
    ASSERT_NE(m_tutorials, nullptr);
    EXPECT_EQ(m_tutorials->State(), State::OUT);
    EXPECT_FALSE(m_tutorials->GetGameObject().ActiveSelf()) << "the layer sits hidden until a tutorial shows";

    Start();
    EXPECT_EQ(m_tutorials->State(), State::FADING_IN);
    EXPECT_TRUE(m_tutorials->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(GroupAlpha(), 0.0f);
    // RED by its arrow key during the fade-in: complete at once, but it may close only later.
    ui.input.SetKeyboardPresent(true);
    // This press and the step after it use up two frames of the 0.45 s fade-in, which is why the
    // first phase below can run for only 0.37 s and still expect no change.
    TapKey(tw::Key::LeftArrow);
    ui.world.Step(FRAME);

    struct Phase
    {
        float seconds;
        std::vector<State> expected;
        const char* rule;
    };
    // Without those two frames the phases end at 0.37, 0.47, 2.42, 2.57 and 3.02 s. The changes
    // are due at 0.45, 2.55 and 3.0 s, so each phase stops a little before or after one of them.
    // The two extra frames and the rounding to whole frames have to fit into these gaps.
    const Phase phases[] = {
        {0.37f, {}, "the fade-in takes 0.15 of the duration (0.45 s)"},
        {0.10f, {State::IN}, "then it is in"},
        {1.95f, {}, "and stays 0.7 of the duration (2.1 s) whatever the player did"},
        {0.15f, {State::WAITING_TO_FADE_OUT, State::FADING_OUT}, "then a completed tutorial fades out"},
        {0.45f, {State::OUT}, "over 0.15 of the duration"},
    };
    for (const Phase& phase : phases)
    {
        EXPECT_EQ(RunStates(phase.seconds), phase.expected) << phase.rule;
    }
    EXPECT_EQ(m_completions, 1) << "the level is called back once";
    // Completion moves the data on to the next type and writes that type's name to the store, in
    // the same form that SetStored uses to start from it.
    EXPECT_EQ(m_data->NextTutorial(), Type::BlueButton);
    EXPECT_EQ(SettingsStore::Current().GetString(TutorialData::TUTORIAL_DATA_KEY, ""), "BlueButton")
        << "the progress is stored";
    EXPECT_FALSE(m_tutorials->GetGameObject().ActiveSelf());
    // One more second after the end: the layer neither calls back again nor goes on to the BLUE
    // tutorial by itself. The next one needs a new request.
    RunStates(1.0f);
    EXPECT_EQ(m_completions, 1);
}

// While its tutorial shows, the button is moved to ButtonRoot, the last child of the layer, and
// afterwards it is put back. The test compares its place on the screen and in the hierarchy
// before, during and after.
TEST_F(TutorialsTest, AButtonTutorialWaitsForItsButtonAndLiftsTheButtonWithoutMovingIt)
{
    SetStored("BlueButton");
    auto* blue = Panel<ButtonTutorial>(Type::BlueButton);
    RectTransform* button = blue->Button();
    // The rectangle, the parent and the sibling index have to be read before Start, because
    // lifting the button gives it another parent at once.
    const Rect before = button->WorldRect();
    Transform* parent = button->GetTransform().Parent();
    const int sibling = button->GetTransform().SiblingIndex();

    Start();
    EXPECT_TRUE(blue->Lifted());
    EXPECT_EQ(button->GetTransform().Parent()->GetGameObject().Name(), "ButtonRoot")
        << "the button is drawn above the tutorial";
    const Rect lifted = button->WorldRect();
    EXPECT_NEAR(lifted.x, before.x, 0.01f);
    EXPECT_NEAR(lifted.y, before.y, 0.01f);
    EXPECT_NEAR(lifted.width, before.width, 0.01f);
    EXPECT_NEAR(lifted.height, before.height, 0.01f);
    // The panel is authored without a position of its own, so it can only match the button if the
    // tutorial moves it there. BlueButton is 200 wide and ends 40 from the right edge, so both
    // centres lie 140 units from that edge.
    const Rect panel = blue->GetGameObject().GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(panel.x + panel.width / 2, before.x + before.width / 2, 0.01f)
        << "the panel sits over the button";
    EXPECT_NEAR(panel.y + panel.height / 2, before.y + before.height / 2, 0.01f);

    // Far longer than the 2.55 s after which the tutorial could close. Time alone must not end it,
    // so it is still waiting.
    RunStates(10.0f);
    EXPECT_EQ(m_tutorials->State(), State::WAITING_TO_FADE_OUT) << "no press, no end";
    EXPECT_EQ(m_completions, 0);

    // A click on the button where it shows, above the tutorial.
    const Vector2 centre{lifted.x + lifted.width / 2, lifted.y + lifted.height / 2};
    // The pointer moves there first, and a frame runs between press and release so that the press
    // is seen. The point comes from the lifted rectangle, so the click has to reach the button
    // under its temporary parent.
    ui.input.Handle(InputEvent::MouseMove(centre));
    ui.input.Handle(InputEvent::MouseDown(MouseButton::Left, centre));
    ui.world.Step(FRAME);
    ui.input.Handle(InputEvent::MouseUp(MouseButton::Left, centre));
    // Enough for the 0.45 s fade-out and the frames in which the states change.
    RunStates(0.5f);
    EXPECT_EQ(m_tutorials->State(), State::OUT);
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(m_data->NextTutorial(), Type::Power);
    EXPECT_FALSE(blue->Lifted());
    EXPECT_EQ(button->GetTransform().Parent(), parent) << "the button goes back under its own parent";
    EXPECT_EQ(button->GetTransform().SiblingIndex(), sibling);
    const Rect after = button->WorldRect();
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.width, before.width, 0.01f);
    // The rectangle alone would not prove the restore. Other anchors can give the same rectangle
    // at this screen size and then leave the button in the wrong place at another size.
    EXPECT_EQ(button->AnchorMin(), (Vector2{1, 0})) << "with its own anchors";
}

// Two conditions have to hold, a tap and 3 s on show, and the tap comes first here. The checks
// fall at about 1.0, 2.9 and 3.1 s, on both sides of the limit.
TEST_F(TutorialsTest, AMessageNeedsATapAndItsMinimumShowTimeOfGameTime)
{
    SetStored("Power");
    auto* message = Panel<MessageTutorial>(Type::Power);
    Start();
    RunStates(1.0f);
    // The tap goes to the layer, which passes it on to the message that is showing. The next check
    // reads it from the panel itself.
    m_tutorials->TapMessage();
    EXPECT_TRUE(message->Tapped());
    EXPECT_FALSE(message->IsComplete()) << "a tap after 1 s waits for the 3 s";
    RunStates(1.9f);
    EXPECT_FALSE(message->IsComplete());
    RunStates(0.2f);
    EXPECT_TRUE(message->IsComplete()) << "the tap counts once the show time has passed";
    // The layer could have closed from 2.55 s on and was held only by the message. The fade-out
    // therefore starts as soon as the message is complete, and 0.45 s of it fits into this run.
    RunStates(0.5f);
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(m_data->NextTutorial(), Type::ColourChange);
}

TEST_F(TutorialsTest, TheMessageShowTimeStandsStillAtTimeScaleZero)
{
    SetStored("ColourChangeReminder");
    auto* reminder = Panel<MessageTutorial>(Type::ColourChangeReminder);
    Start();
    // The tap is given before the first frame, so from here on only the show time keeps the
    // message open.
    reminder->Tap();
    Time::SetTimeScale(0.0f);
    RunStates(5.0f);
    EXPECT_FALSE(reminder->IsComplete()) << "scaled time: a stopped game does not count";
    // The show time picks up from where it stood. Had the five stopped seconds counted, the
    // message would have been complete in the check above; now it needs its full 3 s, and 3.1 s is
    // just past them.
    Time::SetTimeScale(1.0f);
    RunStates(3.1f);
    EXPECT_TRUE(reminder->IsComplete());
    RunStates(3.0f);
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(m_data->NextTutorial(), Type::AllTutorialsComplete);
}

// The target and the main camera are both made before Start, because the tutorial looks up its
// target and places its panel when it is shown.
TEST_F(TutorialsTest, TheColourTutorialCentresOnItsTargetAndCompletesWhenItsColourChanges)
{
    SetStored("ColourChange");
    GameObject* cameraObject = ui.world.CreateObject("Main Camera");
    // Camera::Main() finds the camera by this tag, and the expected screen position below is
    // computed through it.
    cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
    cameraObject->AddComponent<Camera>();
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    // The name has to equal m_targetName in LAYER, since the tutorial finds its target by name.
    GameObject* target = ui.world.CreateObject("TutorialTarget");
    target->GetTransform().SetPosition({2, 1, 0});
    auto* element = target->AddComponent<PlainElement>();

    Start();
    auto* colour = Panel<ColourTutorial>(Type::ColourChange);
    ASSERT_TRUE(colour->HasTarget());
    const Vector3 screen = Camera::Main()->WorldToScreenPoint(target->GetTransform().Position());
    const Rect panel = colour->GetGameObject().GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(panel.x + panel.width / 2, screen.x, 0.5f) << "the highlight sits on the element";
    EXPECT_NEAR(panel.y + panel.height / 2, screen.y, 0.5f);
    // Half of the 1280 pixels is 640. A target at x = 2 lies to the right of that, so a panel left
    // in the middle of the screen could not pass the checks above.
    EXPECT_GT(screen.x, 640.0f);

    RunStates(4.0f);
    EXPECT_EQ(m_tutorials->State(), State::WAITING_TO_FADE_OUT) << "no colour change, no end";
    // Switching the element's type is what changes its colour, and the tutorial notices it without
    // any input event of its own.
    element->ToggleElementType();
    RunStates(0.5f);
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(m_data->NextTutorial(), Type::ColourChangeReminder);
}

// A missing target must not keep the level from starting. The callback comes during the request
// itself, before any frame, and the progress stays where it was so that the tutorial is not lost.
TEST_F(TutorialsTest, AColourTutorialWithoutItsTargetIsSkippedAndStaysNext)
{
    SetStored("ColourChange");
    test::LogCapture log;
    Start();
    EXPECT_EQ(m_completions, 1) << "play starts at once";
    EXPECT_EQ(m_tutorials->State(), State::OUT);
    EXPECT_FALSE(m_tutorials->GetGameObject().ActiveSelf());
    EXPECT_EQ(m_data->NextTutorial(), Type::ColourChange)
        << "the tutorial waits for a level that has the target";
    // The count takes in entries of every level, so the skip has to be reported exactly once and
    // nothing else may be logged by the request.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries().at(0).message.find("TutorialTarget"), std::string::npos)
        << "the line names the target";
    // Longer than a whole tutorial of 3 s. One that ran on unseen would call back a second time in
    // these frames.
    RunStates(5.0f);
    EXPECT_EQ(m_completions, 1);
}

// The level gets its callback even when nothing is left to show, so it can wait for the callback
// in every case. No frame is run here: the call comes from within the request.
TEST_F(TutorialsTest, ARequestWithEveryTutorialDoneStartsPlayAtOnce)
{
    SetStored("AllTutorialsComplete");
    test::LogCapture log;
    Start();
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(m_data->NextTutorial(), Type::AllTutorialsComplete);
    EXPECT_EQ(m_tutorials->State(), State::OUT);
}

} // namespace
} // namespace tw

namespace tw
{
namespace
{

// Checks the authored template instead of the small layer above, since a reference that is missing
// there would show up in no other test here.
TEST(TutorialsTemplate, TheShippedLayerHasItsFivePanelsAndLoadsCleanly)
{
    test::UITestWorld ui;
    test::LogCapture log;
    GameObject* root = SceneLoader::Instantiate(ui.world, "Templates/Screens/Tutorials");
    ASSERT_NE(root, nullptr);
    const Tutorials* tutorials = root->GetComponent<Tutorials>();
    ASSERT_NE(tutorials, nullptr);
    // NumTutorialTypes serves as the count, so the types have to be numbered from 0 without gaps.
    // A new type needs its panel in the template or this loop fails.
    for (int i = 0; i < static_cast<int>(TutorialData::Type::NumTutorialTypes); ++i)
    {
        EXPECT_NE(tutorials->Get(static_cast<TutorialData::Type>(i)), nullptr) << "tutorial " << i;
    }
    const auto* colour =
        dynamic_cast<const ColourTutorial*>(tutorials->Get(TutorialData::Type::ColourChange));
    ASSERT_NE(colour, nullptr);
    // The tutorial finds its target by this name. If the template and the levels disagree on it,
    // the tutorial is skipped, as the test of the missing target shows.
    EXPECT_EQ(colour->TargetName(), "ColourChangeTutorialTarget") << "the name the levels give the target";
    // Only errors fail the test; warnings and lesser entries from loading are let through.
    for (const auto& entry : log.Entries())
    {
        EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    }
}

// The colour tutorial ends when the player touches the element itself. A panel that caught the
// pointer would block the very action it asks for.
TEST(TutorialsTemplate, TheColourTutorialLetsATouchThroughToTheElementBelowIt)
{
    test::GameStateGuard guard;
    test::UITestWorld ui;
    GameObject* canvas =
        ui.Build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}]}]})", "UI");
    GameObject* root =
        SceneLoader::Instantiate(ui.world, "Templates/Screens/Tutorials", &canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    auto* tutorials = root->GetComponent<Tutorials>();
    SettingsStore::Install(std::make_unique<SettingsStore>());
    SettingsStore::Current().SetString(TutorialData::TUTORIAL_DATA_KEY, "ColourChange");
    TutorialData data;
    // The target has to exist before the request. Without it the tutorial would be skipped, and a
    // hidden layer would let the touch through whatever its panels do.
    ui.world.CreateObject("ColourChangeTutorialTarget")->AddComponent<PlainElement>();
    tutorials->ShowNextTutorial(&data, nullptr, 3.0f, [] {});
    // After 1 s the 0.45 s fade-in is over and the fade-out is not yet due, so the panel is fully
    // shown when the pointer is tested.
    ui.Run(1.0f);
    const Rect window = tutorials->Get(TutorialData::Type::ColourChange)
                            ->GetGameObject()
                            .GetComponent<RectTransform>()
                            ->WorldRect();
    const Vector2 centre{window.x + window.width / 2, window.y + window.height / 2};
    ASSERT_NE(EventSystem::Current(), nullptr);
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUI(centre)) << "a touch on the element recolours it";
    SettingsStore::Install(nullptr);
}

} // namespace
} // namespace tw

namespace tw
{
namespace
{

class TutorialTextureTest : public ::testing::Test
{
protected:
    TutorialTextureTest()
    {
        // The tutorial texture has one shared instance. It is reset before and after each test so
        // that none of them meets the instance of another.
        RenderTutorialTexture::ResetForNewRun();
        Camera::SetScreenSize(1280, 720);
    }
    ~TutorialTextureTest() override { RenderTutorialTexture::ResetForNewRun(); }

    // The lens values and the position are there to be recognised: the test below expects the same
    // lens on the texture camera. The tag makes Camera::Main() return this one.
    Camera* MakeMainCamera()
    {
        GameObject* object = ui.world.CreateObject("Main Camera");
        object->SetTag(Camera::MAIN_CAMERA_TAG);
        Camera* camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(42.0f);
        camera->SetNearClipPlane(0.5f);
        camera->SetFarClipPlane(80.0f);
        object->GetTransform().SetPosition({1, 2, -9});
        return camera;
    }

    test::UITestWorld ui;
};

// Switching on has to make the texture, copy the main camera's lens and tell the listeners;
// switching off has to undo the texture at both holders and tell them again.
TEST_F(TutorialTextureTest, TheTutorialCameraFollowsTheMainCameraIntoATextureOnlyWhileOn)
{
    RenderTutorialTexture* texture = RenderTutorialTexture::Create();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(RenderTutorialTexture::Instance(), texture);
    EXPECT_FALSE(texture->GetGameObject().ActiveSelf()) << "it renders nothing until a colour tutorial shows";
    Camera* main = MakeMainCamera();
    // The bare pointers are only compared with null and never followed, because the first texture
    // has been given up by the time they are checked.
    std::vector<const RenderTexture*> seen;
    ScopedConnection watch = texture->OnTargetUpdated().Subscribe(
        [&](const std::shared_ptr<RenderTexture>& target) { seen.push_back(target.get()); });

    texture->EnableRendering(true);
    ASSERT_NE(texture->Target(), nullptr);
    EXPECT_EQ(texture->Target()->Width(), main->PixelWidth());
    EXPECT_EQ(texture->Target()->Height(), main->PixelHeight());
    Camera* camera = texture->TextureCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->TargetTexture(), texture->Target());
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 42.0f);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 80.0f);
    EXPECT_NE(Camera::Main(), camera) << "the texture camera never becomes the main camera";
    // The main camera moves after rendering was switched on, so a position copied once at that
    // moment would fail. The copy has to be renewed in each frame.
    main->GetTransform().SetPosition({3, 4, -7});
    ui.world.Step(FRAME);
    EXPECT_EQ(camera->GetTransform().Position(), (Vector3{3, 4, -7})) << "it follows the main camera";

    texture->EnableRendering(false);
    EXPECT_FALSE(texture->GetGameObject().ActiveSelf());
    EXPECT_EQ(texture->Target(), nullptr);
    EXPECT_EQ(camera->TargetTexture(), nullptr);
    // One message for on and one for off. The frame in between sends none, and the size is
    // asserted because the next lines index into the list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], nullptr) << "on: the new texture";
    EXPECT_EQ(seen[1], nullptr) << "off: none";
}

TEST_F(TutorialTextureTest, TheHighlightShowsTheTextureAndPulses)
{
    GameObject* object =
        ui.Build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Highlight", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "UpdateTutorialTexture"}]}]}]})",
                 "UI");
    GameObject* highlight = &object->GetTransform().GetChild(0)->GetGameObject();
    ASSERT_NE(highlight, nullptr);
    auto* pulse = highlight->GetComponent<UpdateTutorialTexture>();
    auto* image = highlight->GetComponent<Image>();
    const auto target = std::make_shared<RenderTexture>(64, 32);
    // The texture arrives while the highlight is still inactive, handed over directly without a
    // RenderTutorialTexture. The component has to take it in that state and keep it until it is
    // shown.
    pulse->OnTargetUpdated(target);
    ASSERT_NE(image->ActiveSprite(), nullptr);
    EXPECT_EQ(image->ActiveSprite()->texture, target.get()) << "the whole texture shows";

    highlight->SetActive(true);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);
    // The peak is due at 0.75 s and this stops just after it, when the alpha has begun to fall
    // again. The limit of 0.95 leaves room for that.
    ui.Run(0.80f);
    EXPECT_GT(image->Alpha(), 0.95f) << "up over 0.75 s";
    // Now 1.55 s in all, just past the low point at 1.5 s, so a small part of the next rise may
    // already show.
    ui.Run(0.75f);
    EXPECT_LT(image->Alpha(), 0.1f) << "and down again";
    highlight->SetActive(false);
    const float stopped = image->Alpha();
    ui.Run(0.5f);
    EXPECT_FLOAT_EQ(image->Alpha(), stopped) << "off: the pulse stops";

    // An empty target takes the sprite away, so the image keeps no pointer to a texture that has
    // been given up. This works while the highlight is inactive too.
    pulse->OnTargetUpdated(nullptr);
    EXPECT_EQ(image->ActiveSprite(), nullptr);
}

} // namespace
} // namespace tw
