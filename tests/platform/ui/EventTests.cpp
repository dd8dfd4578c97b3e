/*
 * Drives the UI's event system with synthetic input and checks which element is hit, clicked,
 * dragged, focused or changed. A test builds elements at known screen pixels, runs a frame so that
 * the tree is ready, then feeds events through the fixture's input object and reads the results
 * back from the widgets or the event system. The Touch and Key helpers run a frame after each
 * event they send, so a press and its release are never handled in the same frame. Coordinates
 * count from the bottom-left corner, so expected hits can be worked out from the positions and
 * sizes given to Element.
 */
#include "UIFixture.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace tw::test
{
namespace
{

class EventTest : public UIFixture
{
protected:
    // One anchor serves as both minimum and maximum, so the button stays 100 x 40 whatever its
    // parent's size, and the zero pivot makes position its bottom-left corner. The white graphic
    // gives the pointer something to hit. A null parent or a null counter is allowed; without a
    // counter no handler is subscribed.
    Button* MakeButton(const std::string& name, Vector2 position, GameObject* parent = nullptr,
                       int* clicks = nullptr, Vector2 anchor = {0, 0})
    {
        RectTransform* r = Element(name, parent, anchor, anchor, position, {100, 40}, {0, 0});
        Solid(r, Color::White());
        Button* b = r->GetGameObject().AddComponent<Button>();
        if (clicks)
        {
            // The connection is kept in the fixture, since a scoped connection unsubscribes when
            // it is destroyed and this one would otherwise end with the statement. The handler
            // holds the raw pointer, so the counter must outlive the last frame that can click.
            m_connections.emplace_back(b->OnClick().Subscribe([clicks] { ++*clicks; }));
        }
        return b;
    }
    // The finger id ties the events of one gesture together: use the same id from down to up, and
    // a fresh one for the next gesture.
    void Touch(InputEventType type, std::int64_t finger, Vector2 at)
    {
        InputEvent e;
        e.type = type;
        e.id = finger;
        e.position = at;
        m_input.Handle(e);
        Frame();
    }
    // The parameter is written tw::Key because inside the class the plain name means this method.
    void Key(tw::Key key)
    {
        m_input.Handle(InputEvent::KeyDown(key));
        Frame();
        m_input.Handle(InputEvent::KeyUp(key));
        Frame();
    }
    std::vector<ScopedConnection> m_connections;
};

TEST_F(EventTest, HitTestingHonoursOrderClipsAndCanvasGroups)
{
    m_input.SetMousePresent(false);
    RectTransform* back = Element("Back", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 400}, {0, 0});
    Solid(back, Color::White());
    // A mask over (100..200, 100..200) holding a child that reaches further.
    RectTransform* mask = Element("Mask", nullptr, {0, 0}, {0, 0}, {100, 100}, {100, 100}, {0, 0});
    mask->GetGameObject().AddComponent<RectMask>();
    // Unclipped, this child would span (100, 100)-(400, 400); the mask cuts it down to (100,
    // 100)-(200, 200). The probes at (250, 150) and (350, 350) lie in the part cut away.
    RectTransform* clipped =
        Element("Clipped", &mask->GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {300, 300}, {0, 0});
    Image* clippedImage = Solid(clipped, Color::Red());
    // A group that lets the pointer through, over (300..400).
    RectTransform* ghost = Element("Ghost", nullptr, {0, 0}, {0, 0}, {300, 300}, {100, 100}, {0, 0});
    ghost->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // Stretched anchors with zero size make the child fill the group, so (350, 350) is over a
    // graphic and only the group's setting lets the pointer past.
    Solid(Element("GhostChild", &ghost->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), Color::Blue());
    Frame();
    const EventSystem& events = m_ui->Events();
    EXPECT_EQ(events.Raycast({150, 150}), clippedImage) << "the later element is on top";
    EXPECT_EQ(&events.Raycast({250, 150})->GetGameObject(), &back->GetGameObject())
        << "outside its mask a child catches nothing; what is behind does";
    EXPECT_EQ(&events.Raycast({350, 350})->GetGameObject(), &back->GetGameObject())
        << "a group that does not block lets the pointer through";
    EXPECT_EQ(events.Raycast({600, 500}), nullptr);
    EXPECT_TRUE(events.IsPointerOverUI(Vector2{150, 150}));
    EXPECT_FALSE(events.IsPointerOverUI(Vector2{600, 500})) << "the level takes presses off the UI";

    clippedImage->SetRaycastTarget(false);
    mask->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    Frame();
    EXPECT_EQ(&events.Raycast({150, 150})->GetGameObject(), &back->GetGameObject())
        << "a graphic that is no raycast target is skipped";
    // With both of these off, the only graphic left that reaches (350, 350) is the clipped one,
    // and its mask ends at 200, so the ray finds nothing.
    ghost->GetGameObject().SetActive(false);
    back->GetGameObject().SetActive(false);
    Frame();
    EXPECT_EQ(events.Raycast({350, 350}), nullptr) << "inactive elements catch nothing";
}

TEST_F(EventTest, ATapClicksAndATouchThatMovesOffDoesNot)
{
    m_input.SetMousePresent(false);
    int clicks = 0;
    Button* button = MakeButton("Play", {100, 100}, nullptr, &clicks);
    Frame();
    // The button covers (100, 100)-(200, 140). The release below lands two pixels away, still
    // inside it, so it counts as a click.
    Touch(InputEventType::TouchDown, 1, {120, 120});
    EXPECT_EQ(button->CurrentState(), Selectable::SelectionState::Pressed);
    Touch(InputEventType::TouchUp, 1, {122, 121});
    Frame();
    EXPECT_EQ(clicks, 1) << "press and release on the button clicks once";

    Touch(InputEventType::TouchDown, 2, {120, 120});
    // The press began on the button, so this checks that the pressed look depends on where the
    // finger is now and not just on where it went down.
    Touch(InputEventType::TouchMove, 2, {400, 400});
    EXPECT_NE(button->CurrentState(), Selectable::SelectionState::Pressed)
        << "a finger off the button lets it up";
    Touch(InputEventType::TouchUp, 2, {400, 400});
    EXPECT_EQ(clicks, 1) << "released off the button: no click";

    button->SetInteractable(false);
    Touch(InputEventType::TouchDown, 3, {120, 120});
    Touch(InputEventType::TouchUp, 3, {120, 120});
    EXPECT_EQ(clicks, 1) << "a disabled button does not click";
    EXPECT_EQ(button->CurrentState(), Selectable::SelectionState::Disabled);
}

TEST_F(EventTest, ADragPastTheThresholdScrollsTheViewAndTakesThePressFromItsButton)
{
    m_input.SetMousePresent(false);
    RectTransform* view = Element("View", nullptr, {0, 0}, {0, 0}, {0, 0}, {300, 300}, {0, 0});
    Solid(view, Color::Black());
    view->GetGameObject().AddComponent<RectMask>();
    // Anchor and pivot at the top-left make the content hang from the view's top edge. It is 900
    // high in a view of 300, so an anchored y of 0 shows its top and 600 shows its end.
    RectTransform* content =
        Element("Content", &view->GetGameObject(), {0, 1}, {0, 1}, {0, 0}, {300, 900}, {0, 1});
    auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    int clicks = 0;
    MakeButton("Level", {10, -100}, &content->GetGameObject(), &clicks, {0, 1});
    Frame();
    // The button's rectangle hangs from the content's top-left: (10, 200)-(110, 240) on screen.
    const float threshold = m_ui->Events().PixelDragThreshold();
    Touch(InputEventType::TouchDown, 1, {50, 220});
    // Half the threshold keeps the test valid if the threshold is tuned, as long as the finger
    // stays below the button's top edge at 240.
    Touch(InputEventType::TouchMove, 1, {50, 220 + threshold * 0.5f});
    EXPECT_FALSE(scroll->IsDragging()) << "below the threshold nothing drags";
    Touch(InputEventType::TouchUp, 1, {50, 220 + threshold * 0.5f});
    EXPECT_EQ(clicks, 1) << "a small wobble still clicks";

    Touch(InputEventType::TouchDown, 2, {50, 220});
    // The finger moves 40 pixels up, which has to be more than the threshold. The content must
    // then stand at the full 40, not at 40 less the threshold.
    Touch(InputEventType::TouchMove, 2, {50, 260});
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(content->AnchoredPosition().y, 40.0f, 1e-3f)
        << "the content follows the finger from the press";
    // Going back to 225 leaves the content at 5 and the button at 205 to 245, so the finger is
    // over the button again when it lifts. A click missing here can only be due to the drag.
    Touch(InputEventType::TouchMove, 2, {50, 225});
    Touch(InputEventType::TouchUp, 2, {50, 225});
    EXPECT_EQ(clicks, 1) << "a drag took the press: released over the button, it does not click";
    EXPECT_FALSE(scroll->IsDragging());

    // Pulled past the top edge, the content springs back.
    scroll->StopMovement();
    // Back to the top of the range, so that any pull downwards goes past the edge at once.
    content->SetAnchoredPosition({0, 0});
    Frame();
    // x = 200 is right of the button, which ends at 110, so this press starts on the view itself.
    // The finger then moves 50 down; a content that followed fully would reach -50.
    Touch(InputEventType::TouchDown, 3, {200, 150});
    Touch(InputEventType::TouchMove, 3, {200, 100});
    EXPECT_LT(content->AnchoredPosition().y, 0.0f);
    EXPECT_GT(content->AnchoredPosition().y, -50.0f) << "past the edge the content lags the finger";
    Touch(InputEventType::TouchUp, 3, {200, 100});
    // The spring works over time, so it gets 60 frames to come within half a pixel of the edge.
    for (int i = 0; i < 60; ++i)
    {
        Frame();
    }
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f) << "elastic edges spring back";
}

TEST_F(EventTest, ArrowsMoveFocusEnterSubmitsAndTheRingShowsOnlyAfterNavigation)
{
    int left = 0, right = 0, below = 0;
    // The four elements form a grid: Left and Right on top at y = 300, Below and the slider under
    // them at y = 100. The expected focus after an arrow key follows from this.
    Button* a = MakeButton("Left", {100, 300}, nullptr, &left);
    MakeButton("Right", {400, 300}, nullptr, &right);
    MakeButton("Below", {100, 100}, nullptr, &below);
    auto* slider = Element("Slider", nullptr, {0, 0}, {0, 0}, {400, 100}, {200, 40}, {0, 0})
                       ->GetGameObject()
                       .AddComponent<Slider>();
    Frame();
    EXPECT_FALSE(m_ui->Events().FocusVisible());
    Key(tw::Key::DownArrow);
    EXPECT_EQ(m_ui->Events().CurrentSelected(), &a->GetGameObject())
        << "the first move focuses the top-left one";
    EXPECT_TRUE(m_ui->Events().FocusVisible());
    Key(tw::Key::RightArrow);
    Key(tw::Key::Enter);
    EXPECT_EQ(right, 1) << "right of Left is Right; Enter clicks it";
    // Focus is on Right, and the slider is the element straight below it.
    Key(tw::Key::DownArrow);
    EXPECT_EQ(m_ui->Events().CurrentSelected(), &slider->GetGameObject());
    Key(tw::Key::RightArrow);
    EXPECT_NEAR(slider->Value(), 0.1f, 1e-5f) << "a focused slider takes the arrows along it";
    // The slider uses Left and Right for its own value, so Left only undoes the step and cannot
    // reach Below. Focus has to go round: Up to Right, Left to Left, Down to Below.
    Key(tw::Key::LeftArrow);
    Key(tw::Key::UpArrow);
    Key(tw::Key::LeftArrow);
    Key(tw::Key::DownArrow);
    // The pad is announced before its button event, and both carry the same id.
    m_input.Handle(InputEvent::GamepadAdded(7));
    m_input.Handle(InputEvent::GamepadButtonDown(7, GamepadButton::South));
    Frame();
    EXPECT_EQ(below, 1) << "the controller's south button submits too";
    m_ui->Events().SetSendNavigationEvents(false);
    // With navigation on, Up would move focus from Below to Left; staying on Below shows that the
    // key was ignored.
    Key(tw::Key::UpArrow);
    EXPECT_EQ(m_ui->Events().CurrentSelected()->Name(), "Below") << "navigation can be switched off";
}

TEST_F(EventTest, TogglesFlipAndSlidersFollowThePointer)
{
    m_input.SetMousePresent(false);
    RectTransform* t = Element("Toggle", nullptr, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {0, 0});
    Solid(t, Color::White());
    auto* toggle = t->GetGameObject().AddComponent<Toggle>();
    RectTransform* check = Element("Check", &t->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    toggle->SetCheckGraphic(Solid(check, Color::Green()));
    std::vector<bool> values;
    // Declared after the vector it writes to, so it disconnects before the vector is destroyed.
    ScopedConnection c = toggle->OnValueChanged().Subscribe([&](bool on) { values.push_back(on); });
    Frame();
    // The toggle starts off and hides its check by disabling the Image component; the check's game
    // object is not what is tested.
    EXPECT_FALSE(check->GetGameObject().GetComponent<Image>()->Enabled());
    Touch(InputEventType::TouchDown, 1, {25, 25});
    Touch(InputEventType::TouchUp, 1, {25, 25});
    // Comparing the whole list also proves that one tap notifies exactly once.
    EXPECT_EQ(values, std::vector<bool>{true});
    EXPECT_TRUE(check->GetGameObject().GetComponent<Image>()->Enabled());

    RectTransform* s = Element("Slider", nullptr, {0, 0}, {0, 0}, {100, 200}, {200, 20}, {0, 0});
    Solid(s, Color::White());
    auto* slider = s->GetGameObject().AddComponent<Slider>();
    RectTransform* fill = Element("Fill", &s->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    slider->SetFillRect(fill);
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    Frame();
    // The slider runs from x = 100 to 300. A press at 150 is a quarter along, 2.5 of 10, which
    // rounds to 3; 290 gives 9.5, which rounds to 10.
    Touch(InputEventType::TouchDown, 2, {150, 210});
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f) << "a press sets the value under it, rounded to whole numbers";
    Touch(InputEventType::TouchMove, 2, {290, 210});
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f) << "a drag follows along the slider";
    Touch(InputEventType::TouchUp, 2, {290, 210});
    // The fill is sized through its anchors and follows the rounded value: 10 of 10 gives 1, where
    // the raw finger position would give 0.95.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 1.0f) << "the fill reaches the value";
}

} // namespace
} // namespace tw::test
