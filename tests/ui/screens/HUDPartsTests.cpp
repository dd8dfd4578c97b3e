// The HUD's parts on their own: the countdown digits and the timer's rounding, the medal bar's
// zones, the two control buttons under pointers, keys and a pad (several at once), and the edge
// pulses' rule, and the shipped HUD's button tutorials around the buttons.
#include "elements/InteractiveElementController.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "tutorials/Tutorial.h"
#include "tutorials/Tutorials.h"
#include "ui/UITestWorld.h"
#include "ui/screens/HUDScreen.h"
#include "ui/screens/InteractiveElementButton.h"
#include "ui/screens/RewardProgressBar.h"
#include "ui/screens/UIHUDHelpers.h"
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using Type = InteractiveElement::InteractiveElementType;

// Each digit holds from one whole second of elapsed time until just before the next, so 0.99 s
// still reads 3 and 1.0 s already reads 2. The two functions round in different ways, which is why
// each has its own table.
TEST(HUDCountdown, DigitsFollowTheCountdownAndTheTimerRoundsHalvesToEven)
{
    // Rows are written in elapsed time, but CountdownDigit takes the time that remains, so the
    // loop subtracts each value from COUNT_DOWN_TIME first. The last row, past the end of the
    // countdown, must stay at 0 and not go negative.
    const struct
    {
        float elapsed;
        int digit;
    } digits[] = {{0.0f, 3}, {0.99f, 3}, {1.0f, 2}, {1.5f, 2}, {2.0f, 1}, {2.99f, 1}, {3.0f, 0}, {3.5f, 0}};
    for (const auto& c : digits)
    {
        EXPECT_EQ(HUDScreen::CountdownDigit(Level::COUNT_DOWN_TIME - c.elapsed), c.digit)
            << "elapsed " << c.elapsed << " s reads " << c.digit << " (0 and below show nothing new)";
    }
    // The pair 2.5 and 3.5 tells halves-to-even from halves-up: rounding up would give 3 and 4,
    // while the rule gives 2 and 4. Both are exact in a float, so they are true halves. -0.6 would
    // round to -1 and has to come out as 0.
    const struct
    {
        float timeLeft;
        int shown;
    } timer[] = {{2.5f, 2}, {3.5f, 4}, {3.49f, 3}, {30.73f, 31}, {0.4f, 0}, {-0.6f, 0}};
    for (const auto& c : timer)
    {
        EXPECT_EQ(HUDScreen::TimerSeconds(c.timeLeft), c.shown)
            << c.timeLeft << " s left reads " << c.shown << " (halves to even, never below 0)";
    }
}

// The order of m_chunks is the order of the zones, from no medal at index 0 to gold at index 3,
// and the limits passed in by the tests use the same indices. At 400 units for 40 s, one second is
// worth 10 units of width, and the expected numbers below rest on that.
constexpr const char* BAR = R"({ "objects": [
  { "id": 1, "name": "UI", "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "Bar",
        "components": [ { "type": "RectTransform", "fields": { "m_sizeDelta": [400, 20] } },
          { "type": "RewardProgressBar", "fields": { "m_timelimit": 40, "m_chunks": [
            { "m_color": [0.3, 0.3, 0.3, 1], "m_image": { "ref": 10 } },
            { "m_color": [0.8, 0.5, 0.2, 1], "m_image": { "ref": 11 } },
            { "m_color": [0.8, 0.8, 0.9, 1], "m_image": { "ref": 12 } },
            { "m_color": [1.0, 0.8, 0.2, 1], "m_image": { "ref": 13 } } ] } } ],
        "children": [
          { "id": 10, "name": "NoMedal", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "id": 11, "name": "Bronze", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "id": 12, "name": "Silver", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "id": 13, "name": "Gold", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] }
]})";

// A zone's full width is its length in seconds times 10. As time runs out, a zone keeps its full
// width until the time left falls below its upper limit, then shrinks, and is empty at its lower
// limit.
TEST(RewardProgressBar, ZonesAreSizedByTheLimitsAndDrainGoldFirst)
{
    test::UITestWorld ui;
    ui.Build(BAR, "UI");
    auto* bar = ui.world.Find("Bar")->GetComponent<RewardProgressBar>();
    // Entry i is the time left at which zone i ends. Zone i therefore reaches from limits[i] up to
    // limits[i + 1], and the last one up to the level's whole time: gold covers 30 to 40 s. The
    // entries must not descend, or a zone would get a negative length.
    const std::array<float, 4> limits{0.0f, 10.0f, 20.0f, 30.0f}; // bronze 10, silver 20, gold 30 left
    // The reset lays the zones out for this level's limits, so it has to come before widths and
    // positions are read.
    bar->ResetElementsForLevel(limits, 40.0f);
    // The lambdas read the live rectangles at each call, so the same two serve after every reset
    // and update.
    auto width = [&](int i)
    {
        return bar->ChunkImage(i)->GetRectTransform()->SizeDelta().x;
    };
    auto x = [&](int i)
    {
        return bar->ChunkImage(i)->GetRectTransform()->AnchoredPosition().x;
    };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(width(i), 100.0f) << "each zone covers a quarter of the 40 s";
        // With the pivot on the right edge, x is the position of that edge: 400, 300, 200 and 100
        // for chunks 0 to 3. Gold therefore fills the stretch from 0 to 100 at the far left.
        EXPECT_FLOAT_EQ(x(i), 400.0f - 100.0f * static_cast<float>(i)) << "chunk 0 hangs rightmost";
        EXPECT_FLOAT_EQ(bar->ChunkImage(i)->GetRectTransform()->Pivot().x, 1.0f)
            << "hung from its right edge";
    }

    // The expected width is the time left minus the zone's lower limit, held between 0 and the
    // zone's length, times 10. At 35 s gold has 35 - 30 = 5 s left and is 50 wide; at 5 s the
    // no-medal zone has 5 s left and is also 50 wide, with the other three empty.
    const struct
    {
        float timeLeft;
        float widths[4];
        const char* rule;
    } cases[] = {
        {40.0f, {100, 100, 100, 100}, "full when the level starts"},
        {35.0f, {100, 100, 100, 50}, "gold drains first"},
        {20.0f, {100, 100, 0, 0}, "at the silver threshold gold and silver are empty"},
        {5.0f, {50, 0, 0, 0}, "below bronze only the no-medal zone is left"},
        {-1.0f, {0, 0, 0, 0}, "time up: empty"},
    };
    for (const auto& c : cases)
    {
        // There is no reset between the rows: the widths must follow from the time passed in,
        // whatever the row before left behind.
        bar->UpdateElements(limits, c.timeLeft, 40.0f);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(width(i), c.widths[i])
                << c.rule << " (chunk " << i << ", " << c.timeLeft << " s)";
        }
    }

    // The zones now last 5, 0, 30 and 5 s, which makes them 50, 0, 300 and 50 units wide and still
    // adds up to the full 400.
    const std::array<float, 4> uneven{0.0f, 5.0f, 5.0f, 35.0f}; // bronze and silver at one threshold
    bar->ResetElementsForLevel(uneven, 40.0f);
    EXPECT_FLOAT_EQ(width(2), 300.0f);
    EXPECT_FLOAT_EQ(width(1), 0.0f) << "an empty zone takes no room";
    // Gold's right edge lands at 50, and as gold itself is 50 wide it ends at 0, so the row of
    // zones has neither a gap nor an overlap.
    EXPECT_FLOAT_EQ(x(3), 400.0f - 50.0f - 0.0f - 300.0f) << "the zones follow each other leftwards";
    // 5 s lies exactly on both ends of the empty bronze zone, where a share worked out as time
    // over length would be 0 / 0. The resulting NaN would fail the comparison below, as NaN equals
    // nothing.
    bar->UpdateElements(uneven, 5.0f, 40.0f);
    EXPECT_FLOAT_EQ(width(1), 0.0f) << "an empty zone never divides by zero";
}

// The bar reports the wrong number of chunks while the scene is being built; no frame is stepped
// here. The log capture therefore has to exist before Build, and the exact count of 1 also rules
// out a message for each missing chunk.
TEST(RewardProgressBar, WithoutFourChunksItSaysSoAndDrawsNothing)
{
    test::LogCapture log;
    test::UITestWorld ui;
    ui.Build(R"({ "objects": [ { "name": "Bar", "components": [ { "type": "RectTransform" },
               { "type": "RewardProgressBar", "fields": { "m_chunks": [] } } ] } ] })",
             "Bar");
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "needs 4 chunks"));
}

// Both buttons are anchored at the corner (0, 0), so the touch positions in the tests are simply
// the anchored positions: (100, 100) for Red and (300, 100) for Blue. At 100 wide and 200 apart
// they leave a gap of 100, so one touch can't reach both. Only Red has an m_binding, and the key
// cap test relies on it.
constexpr const char* BUTTONS = R"({ "objects": [
  { "name": "Elements", "components": [ { "type": "InteractiveElementController" } ] },
  { "id": 1, "name": "UI", "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "Red", "components": [
          { "type": "RectTransform", "fields": { "m_anchorMin": [0, 0], "m_anchorMax": [0, 0],
                                                 "m_anchoredPosition": [100, 100], "m_sizeDelta": [100, 100] } },
          { "id": 10, "type": "Image", "fields": { "m_raycastTarget": true } },
          { "type": "InteractiveElementButton", "fields": { "m_elementType": "Red", "m_face": { "ref": 10 },
                                                            "m_binding": { "ref": 11 } } } ],
        "children": [ { "id": 11, "name": "Key", "components": [ { "type": "RectTransform" } ] } ] },
      { "name": "Blue", "components": [
          { "type": "RectTransform", "fields": { "m_anchorMin": [0, 0], "m_anchorMax": [0, 0],
                                                 "m_anchoredPosition": [300, 100], "m_sizeDelta": [100, 100] } },
          { "type": "Image", "fields": { "m_raycastTarget": true } },
          { "type": "InteractiveElementButton", "fields": { "m_elementType": "Blue" } } ] } ] }
]})";

// The tests put raw input events in at one end and read InteractiveElementController::IsPressed at
// the other, so the path through the button is covered as a whole. The world owns the objects; the
// pointers here are only borrowed from it.
class ControlButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui.Build(BUTTONS, "UI");
        controller = ui.world.Find("Elements")->GetComponent<InteractiveElementController>();
        red = ui.world.Find("Red")->GetComponent<InteractiveElementButton>();
        blue = ui.world.Find("Blue")->GetComponent<InteractiveElementButton>();
        // The count is kept apart from the pressed state because the two can differ: a disabled
        // button must change neither, and a key press must raise both.
        red->OnDownNotify.Subscribe([this] { ++redNotified; });
        controller->OnPauseToggled(false); // input unlocked, as once a countdown has started
        Frame();
    }
    void Frame() { ui.world.Step(test::UITestWorld::FRAME); }
    // One frame follows each event, so the checks after a Send see the state once the world has
    // been stepped with that event.
    void Send(const InputEvent& event)
    {
        ui.input.Handle(event);
        Frame();
    }

    test::UITestWorld ui;
    InteractiveElementController* controller = nullptr;
    InteractiveElementButton* red = nullptr;
    InteractiveElementButton* blue = nullptr;
    int redNotified = 0;
};

// The pointer ids 1 and 2 are what keep the thumbs apart. If the buttons shared one pressed
// pointer, the second touch would release Red, or the first lift would release Blue.
TEST_F(ControlButtonTest, TwoThumbsHoldBothButtonsAtOnceAndEachLetsGoOnItsOwn)
{
    Send(InputEvent::TouchDown(1, {100, 100}));
    EXPECT_TRUE(controller->IsPressed(Type::Red));
    EXPECT_EQ(redNotified, 1) << "the tutorial hears the press";
    Send(InputEvent::TouchDown(2, {300, 100}));
    EXPECT_TRUE(controller->IsPressed(Type::Red)) << "the second thumb leaves the first alone";
    EXPECT_TRUE(controller->IsPressed(Type::Blue));
    Send(InputEvent::TouchUp(1, {100, 100}));
    EXPECT_FALSE(controller->IsPressed(Type::Red));
    EXPECT_TRUE(controller->IsPressed(Type::Blue));
    Send(InputEvent::TouchUp(2, {300, 100}));
    EXPECT_FALSE(controller->IsPressed(Type::Blue));
}

// Key, touch and shoulder button are separate sources of one pressed state. The button counts as
// held from the first source that goes down until the last one has gone up.
TEST_F(ControlButtonTest, ArrowKeysAndShoulderButtonsAreBindingsOfTheButtons)
{
    Send(InputEvent::KeyDown(Key::LeftArrow));
    EXPECT_TRUE(controller->IsPressed(Type::Red)) << "left arrow is RED";
    EXPECT_EQ(redNotified, 1) << "a key press notifies like a touch";
    // The touch goes down before the key comes up, so for a moment both hold Red. Letting go of
    // the key must then leave it pressed, and only the end of the touch releases it.
    Send(InputEvent::TouchDown(1, {100, 100}));
    Send(InputEvent::KeyUp(Key::LeftArrow));
    EXPECT_TRUE(controller->IsPressed(Type::Red)) << "held while any of its sources holds it";
    Send(InputEvent::TouchUp(1, {100, 100}));
    EXPECT_FALSE(controller->IsPressed(Type::Red));

    Send(InputEvent::KeyDown(Key::RightArrow));
    EXPECT_TRUE(controller->IsPressed(Type::Blue)) << "right arrow is BLUE";
    Send(InputEvent::KeyUp(Key::RightArrow));
    EXPECT_FALSE(controller->IsPressed(Type::Blue));

    // The pad is announced under id 7 before any of its buttons are sent, and the button events
    // carry the same id.
    Send(InputEvent::GamepadAdded(7));
    Send(InputEvent::GamepadButtonDown(7, GamepadButton::RightShoulder));
    EXPECT_TRUE(controller->IsPressed(Type::Blue)) << "the right shoulder is BLUE";
    Send(InputEvent::GamepadButtonDown(7, GamepadButton::LeftShoulder));
    EXPECT_TRUE(controller->IsPressed(Type::Red)) << "the left shoulder is RED";
    Send(InputEvent::GamepadButtonUp(7, GamepadButton::RightShoulder));
    Send(InputEvent::GamepadButtonUp(7, GamepadButton::LeftShoulder));
    EXPECT_FALSE(controller->IsPressed(Type::Blue));
    EXPECT_FALSE(controller->IsPressed(Type::Red));
}

// Two ways of switching a button off are covered: Red has its component disabled while its object
// stays active, and Blue has its whole object deactivated.
TEST_F(ControlButtonTest, AnInactiveOrDisabledButtonIgnoresItsKeyAndIsNotFoundForReplays)
{
    // This is the baseline: Red can be found while enabled, so the null further down comes from
    // disabling it and not from a lookup that finds nothing at all.
    EXPECT_EQ(InteractiveElementButton::FindActive(Type::Red), red);
    red->SetEnabled(false);
    Send(InputEvent::KeyDown(Key::LeftArrow));
    EXPECT_FALSE(controller->IsPressed(Type::Red));
    // The direct call goes round the input system, so it tests the button's own check and not just
    // that key events fail to arrive.
    red->OnDown();
    EXPECT_FALSE(controller->IsPressed(Type::Red)) << "a disabled button passes nothing on";
    EXPECT_EQ(redNotified, 0);
    EXPECT_EQ(InteractiveElementButton::FindActive(Type::Red), nullptr);
    Send(InputEvent::KeyUp(Key::LeftArrow));

    blue->GetGameObject().SetActive(false);
    Send(InputEvent::KeyDown(Key::RightArrow));
    EXPECT_FALSE(controller->IsPressed(Type::Blue)) << "an inactive button's key does nothing";
}

// The object named Key is what Red's m_binding refers to. Its pointer is taken while it is active
// and kept, so its state can still be read after it has been hidden.
TEST_F(ControlButtonTest, TheKeyCapShowsOnlyWithAKeyboard)
{
    GameObject* key = ui.world.Find("Key");
    EXPECT_TRUE(key->ActiveSelf());
    ui.input.SetKeyboardPresent(false);
    Frame();
    EXPECT_FALSE(key->ActiveSelf()) << "no keyboard, no binding to show";
}

// The RED and BLUE tutorials on the shipped HUD: the ring goes round the whole button, its key cap
// included, and the words stand clear above both, so nothing reads over anything else.
TEST(HUDButtonTutorials, TheRingHoldsTheButtonAndItsKeyCapAndTheWordsStandClearOfBoth)
{
    test::UITestWorld ui;
    test::LogCapture log;
    ui.Build(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" },
        { "type": "CanvasScaler", "fields": { "m_uiScaleMode": "ScaleWithScreenSize",
          "m_referenceResolution": [1920, 1080], "m_screenMatchMode": "MatchWidthOrHeight",
          "m_matchWidthOrHeight": 1 } } ],
      "children": [ { "name": "SafeArea", "components": [ { "type": "RectTransform" },
                                                          { "type": "UISafeAreaRoot" } ] } ] } ] })",
             "UI");
    GameObject* safeArea = ui.world.Find("SafeArea");
    ASSERT_NE(safeArea, nullptr);
    // The HUD comes from the shipped template and hangs below the safe area, so the rectangles
    // measured are those of the real layout and a change to the template can fail this test.
    GameObject* hud =
        SceneLoader::Instantiate(ui.world, "Templates/Screens/HUDScreen", &safeArea->GetTransform());
    ASSERT_NE(hud, nullptr);
    // The search takes in inactive objects as well. The object is then switched on and a frame
    // stepped before any tutorial is asked for.
    auto* tutorials = hud->GetComponentInChildren<Tutorials>(true);
    ASSERT_NE(tutorials, nullptr);
    tutorials->GetGameObject().SetActive(true);
    ui.world.Step(test::UITestWorld::FRAME);
    struct Case
    {
        TutorialData::Type tutorial;
        const char* button;
    };
    for (const Case c :
         {Case{TutorialData::Type::RedButton, "Red"}, Case{TutorialData::Type::BlueButton, "Blue"}})
    {
        SCOPED_TRACE(c.button);
        Tutorial* tutorial = tutorials->Get(c.tutorial);
        ASSERT_NE(tutorial, nullptr);
        GameObject* button = SceneObjectExtension::FindChild(*hud, c.button, true);
        ASSERT_NE(button, nullptr);
        // The cap is looked up below its own button, not below the HUD, so the blue case can't
        // pick up the cap of the red one.
        GameObject* cap = SceneObjectExtension::FindChild(*button, "Binding", false);
        ASSERT_NE(cap, nullptr);
        // The order matters: the tutorial is initialised, then shown, and a frame passes before
        // its ring and label are measured.
        tutorial->Initialise();
        tutorial->Show(nullptr);
        ui.world.Step(test::UITestWorld::FRAME);
        const auto rectOf = [](const GameObject& object)
        {
            return object.GetComponent<RectTransform>()->WorldRect();
        };
        // Edges that touch count as inside, so a ring exactly as large as the button would still
        // pass.
        const auto inside = [](const Rect& inner, const Rect& outer)
        {
            return inner.x >= outer.x && inner.XMax() <= outer.XMax() && inner.y >= outer.y &&
                   inner.YMax() <= outer.YMax();
        };
        const Rect ring = rectOf(*SceneObjectExtension::FindChild(tutorial->GetGameObject(), "Ring", false));
        const Rect label =
            rectOf(*SceneObjectExtension::FindChild(tutorial->GetGameObject(), "Label", false));
        EXPECT_TRUE(inside(rectOf(*button), ring)) << "the button";
        EXPECT_TRUE(inside(rectOf(*cap), ring)) << "its key cap";
        EXPECT_FALSE(label.Overlaps(ring)) << "the words sit above the ring";
        // A label clear of the ring is also clear of a cap inside it. The separate check tells the
        // two failures apart when the cap sticks out of the ring.
        EXPECT_FALSE(label.Overlaps(rectOf(*cap)));
        // The tutorial is hidden again so that it isn't still up while the next one is measured.
        tutorial->Hide();
    }
    // The capture began before the template was instantiated, so an error logged during loading
    // fails the test too, with its own text as the message.
    for (const auto& entry : log.Entries())
    {
        EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    }
}

TEST(UIHUDHelpers, EdgePulsesPointTheWayBackOnlyWhileTheLevelIsTrackedAndOutOfView)
{
    using V = UIHUDHelpers::Visibility;
    // The pair gives the level's offset: negative x lights the right pulse and positive x the
    // left, positive y the top and negative y the bottom. An axis has to go beyond 20, so 21
    // lights a pulse and 20 doesn't. The first two rows have large offsets on purpose, to show
    // that the two flags outrank them.
    const struct
    {
        V visibility;
        std::array<bool, UIHUDHelpers::NUM_EDGES> on; // left, top, right, bottom
        const char* rule;
    } cases[] = {
        {{false, false, {-90, 0}}, {false, false, false, false}, "untracked (no AR): all off"},
        {{true, true, {-90, 40}}, {false, false, false, false}, "in view: all off"},
        {{true, false, {-25, 0}}, {false, false, true, false}, "out to the right: the right pulse only"},
        {{true, false, {25, 0}}, {true, false, false, false}, "out to the left: the left pulse"},
        {{true, false, {0, 21}}, {false, true, false, false}, "above: the top pulse"},
        {{true, false, {30, -30}}, {true, false, false, true}, "diagonal: two pulses"},
        {{true, false, {20, -20}}, {false, false, false, false}, "the threshold itself lights nothing"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UIHUDHelpers::PulsesFor(c.visibility), c.on) << c.rule;
    }
}

} // namespace
} // namespace tw
